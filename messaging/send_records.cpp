/*
 * Builds the gateway command and the result texts of a send, and reads the message ID from an
 * acceptance reply.
 */
#include "messaging/send_records.h"

#include "session/reply_parsing.h"
#include "storage/comma_text.h"

namespace corvane {

std::string BuildMessLine(int priority, const std::string& destination,
                          const std::string& escapedText, const std::string& senderNumber) {
    return "MESS " + JoinCommaText({"0", "V", std::to_string(priority), destination, escapedText,
                                    senderNumber});
}

long MessageIdOf(std::string_view acceptanceReply) {
    // A reply of the code alone, such as "250", holds no ID and gives 0.
    if (acceptanceReply.size() <= 3)
        return 0;
    return ParseLeadingLong(acceptanceReply.substr(3));
}

std::string JoinResultLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The CR goes before every line but the first, so none ends the text.
        if (i > 0)
            out.push_back('\r');
        out += lines[i];
    }
    return out;
}

}  // namespace corvane
