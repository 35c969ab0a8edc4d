#pragma once

// Files the program could not read in full (a settings file it cannot parse, a
// data file with lines it cannot read), and a list file another program changed
// while the user was editing it, are never written over as they are: the file is
// first kept as a copy beside it, and the user is told once where.

#include <optional>
#include <string>

#include "platform/notice.h"

namespace corvane {

// A copy that was made: where it is, and the notice that tells the user so.
struct KeptCopy {
    std::string Path;
    Notice Told;
};

// Copies the file at `path` to "<path>.damaged-<yyyy-MM-dd-HHmmss>" (with a
// number added should that name be taken), private to the user. The copy and the
// notice "<file> could not be read in full. The original file was kept as <copy>",
// followed by `note` (what was left out, say) on a line of its own when there is
// one; or nothing when the copy could not be made: the caller must then leave
// the original alone.
std::optional<KeptCopy> KeepDamagedCopy(const std::string& path, const std::string& note = {});

// The same for a file another program changed while the user edited the list it
// holds: "<path>.outside-<yyyy-MM-dd-HHmmss>", before the user's version replaces it.
std::optional<KeptCopy> KeepOutsideCopy(const std::string& path);

}  // namespace corvane
