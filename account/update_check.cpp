/*
 * Compares the version the gateway reports with the running one, and builds the texts the user
 * sees about it. QueryNewestVersion does the exchange on the channel. ParseVersion reads a version
 * text into four ints with ReadNumber, and IsNewerVersion compares two parsed versions, treating
 * anything unreadable as not newer.
 */
#include "account/update_check.h"

#include <charconv>

#include "session/server_channel.h"

namespace corvane {

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" at `pos`: white space, an optional sign, at least one digit.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsCSpace(text[pos]))
        ++pos;
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::size_t digits = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        ++pos;
    if (pos == digits)
        return std::nullopt;
    std::string_view number = text.substr(start, pos - start);
    // std::from_chars takes a leading '-' but not a '+', so a plus sign is dropped before the
    // conversion.
    if (number.front() == '+')
        number.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number outside int's range, such as 99999999999, makes from_chars report an error, and the
    // number is rejected.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::string UpdatePageAddress(const std::string& runningVersion) {
    return kUpdatePageUrl + runningVersion;
}

std::optional<std::array<int, 4>> ParseVersion(std::string_view text) {
    std::array<int, 4> numbers{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        const std::optional<int> number = ReadNumber(text, pos);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

bool IsNewerVersion(std::string_view offered, std::string_view running) {
    const auto newest = ParseVersion(offered);
    const auto current = ParseVersion(running);
    if (!newest || !current)
        return false;
    return *newest > *current;
}

std::string NewVersionQuestion(const std::string& runningVersion,
                               const std::string& newestVersion) {
    return "A new version of Corvane is available.\r\nYou are running version " + runningVersion +
           "\r\nThe new version of the program is version " + newestVersion +
           "\r\n\r\nWould you like to go on-line and download the new version?";
}

VersionAnswer QueryNewestVersion(ServerChannel& channel) {
    VersionAnswer answer;
    // An open connection is reused as it is. Otherwise anything left unread on the channel is
    // dropped before connecting, so that it is not read as the answer below.
    if (!channel.IsConnected()) {
        channel.DiscardUnread();
        SessionOutcome connected = channel.ConnectServer();
        answer.Told = std::move(connected.Told);
        if (!connected.Open())
            return answer;
    }
    // True once the request is sent, whether the connection was new or already open.
    answer.Connected = true;
    channel.SendLine("VERSION Corvane");
    answer.Newest = channel.ReadReplyWhileConnected(kVersionReplySeconds);
    channel.Quit();
    // The channel's own notices come after those from connecting, keeping their order.
    AddNotices(answer.Told, channel.TakeNotices());
    return answer;
}

}  // namespace corvane
