#pragma once

// The shared code shows its failures in message boxes (a socket error, a
// refused login, a data file that cannot be written). corvane-cli has no
// windows: while a BoxesToStderr lives, each box is a message on standard error
// instead, and is kept so that the command can tell what went wrong. A box
// that asks a question is answered No.

#include <vector>

#include "cli/cli_io.h"
#include "platform/dialogs.h"

namespace corvane::cli {

class BoxesToStderr {
  public:
    explicit BoxesToStderr(CliStreams& io);
    ~BoxesToStderr();
    BoxesToStderr(const BoxesToStderr&) = delete;
    BoxesToStderr& operator=(const BoxesToStderr&) = delete;

    // The boxes shown since the last call.
    std::vector<BoxRequest> Take();

  private:
    CliStreams& io_;
    BoxPresenter previous_;
    std::vector<BoxRequest> shown_;
};

}  // namespace corvane::cli
