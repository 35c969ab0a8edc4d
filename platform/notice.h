#pragma once

// What a widget-free operation has to tell the user, kept in the order it
// happened: a window shows each notice as a box (platform/ui/notices.h), a
// front end without windows prints it. The core never shows a box itself.

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct Notice {
    // How a window shows it, captioned with the program's title: a message box
    // with an OK button, the simple message display, or the exception box.
    enum class Shown { Box, Simple, Exception };

    Shown As = Shown::Box;
    std::string Text;  // Windows-1252, lines separated by CR

    bool operator==(const Notice&) const = default;
};

using Notices = std::vector<Notice>;

// Appends `more` to `notices`, keeping the order.
inline void AddNotices(Notices& notices, Notices more) {
    if (notices.empty())
        notices = std::move(more);
    else
        notices.insert(notices.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
}

// The texts alone, in order: what a front end without windows prints.
inline std::vector<std::string> NoticeTexts(const Notices& notices) {
    std::vector<std::string> texts;
    texts.reserve(notices.size());
    for (const Notice& notice : notices)
        texts.push_back(notice.Text);
    return texts;
}

}  // namespace corvane
