#pragma once

// corvane-cli has no windows. The shared code tells what it has to in its
// outcomes, but should a box be shown all the same while a BoxesToStderr
// lives, it is a message on standard error instead, never a window or a
// failure. A box that asks a question is answered No.

#include "cli/cli_io.h"
#include "platform/dialogs.h"

namespace corvane::cli {

class BoxesToStderr {
  public:
    explicit BoxesToStderr(CliStreams& io);
    ~BoxesToStderr();
    BoxesToStderr(const BoxesToStderr&) = delete;
    BoxesToStderr& operator=(const BoxesToStderr&) = delete;

  private:
    CliStreams& io_;
    BoxPresenter previous_;
};

}  // namespace corvane::cli
