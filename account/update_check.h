#pragma once

// Whether a newer version of the program exists: the gateway's answer to
// "VERSION Corvane" set against the running version, four numbers each, and
// the maker's update page that offers the download.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/notice.h"

namespace corvane {

class ServerChannel;

// How long the check waits for the gateway's answer.
inline constexpr int kVersionReplySeconds = 30;

// The maker's update page; the running version is appended unchanged.
inline constexpr const char* kUpdatePageUrl =
    "https://www.corvane.net/checkupdate.php?app=corvane&version=";

// kUpdatePageUrl followed by the running version text.
std::string UpdatePageAddress(const std::string& runningVersion);

// A version text read as "%d.%d.%d.%d" reads it: four decimal numbers (each
// after optional white space, with an optional sign) joined by dots; what
// follows the fourth is ignored. Nothing unless all four numbers are there and
// each fits an int.
std::optional<std::array<int, 4>> ParseVersion(std::string_view text);

// Whether `offered` is a later version than `running`, comparing the numbers in
// order. A text that does not give four numbers (an empty answer, another form,
// no version information) is never newer and is never outdone.
bool IsNewerVersion(std::string_view offered, std::string_view running);

// The question put to the user when a newer version exists.
std::string NewVersionQuestion(const std::string& runningVersion, const std::string& newestVersion);

struct VersionAnswer {
    bool Connected = false;  // false: no connection could be opened; nothing was asked
    std::string Newest;      // the answer line, trimmed; empty when none came in time
    // What the connection told (socket errors), in order; shown before the rest.
    Notices Told;
};

// Asks the gateway for the newest version: connects unless a connection is
// open (no login), sends "VERSION Corvane", reads one line, sends "QUIT" while
// still connected and closes the socket.
VersionAnswer QueryNewestVersion(ServerChannel& channel);

}  // namespace corvane
