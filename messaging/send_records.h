#pragma once

// The texts one send produces for each recipient: the MESS command line and the
// result lines shown to the user.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// "MESS " and the six comma-text fields: 0, V, priority, destination, the escaped
// message, the sender number (empty when none is set).
std::string BuildMessLine(int priority, const std::string& destination,
                          const std::string& escapedText, const std::string& senderNumber);

// The message ID of an acceptance reply: the number after the three-digit code,
// read from the reply's fourth character the way atol reads it (0 when none).
long MessageIdOf(std::string_view acceptanceReply);

// Result lines shown in one box, separated by a single CR.
std::string JoinResultLines(const std::vector<std::string>& lines);

}  // namespace corvane
