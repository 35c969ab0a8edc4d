/*
 * While it lives, shows boxes as lines on standard error and restores the presenter it replaced
 * when destroyed. Instances must therefore end in the reverse order of their creation.
 */
#include "cli/boxes.h"

#include <utility>

#include "cli/output.h"

namespace corvane::cli {

BoxesToStderr::BoxesToStderr(CliStreams& io) : io_(io) {
    previous_ = SetBoxPresenter([this](const BoxRequest& request) {
        std::string text = request.text;
        // Lines in a box are separated by CR.
        for (char& c : text) {
            if (c == '\r')
                c = '\n';
        }
        Tell(io_, Utf8(text));
        // A question gets No, and any other box gets Ok, so nothing waits on a person.
        return request.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    });
}

BoxesToStderr::~BoxesToStderr() {
    SetBoxPresenter(std::move(previous_));
}

}  // namespace corvane::cli
