#include "messaging/editor_rules.h"

namespace corvane {

char FilterTypedCharacter(unsigned char code) {
    if (code == 163)
        return '$';
    if (code == 8)
        return '\b';
    if (code == 96)
        return '\'';
    if (code < 32 || code >= 128)
        return 0;
    return static_cast<char>(code);
}

std::size_t MessageParts(std::size_t n) {
    if (n <= kSingleMessageLength)
        return 1;
    return (n + kPartLength - 1) / kPartLength;
}

std::string MessageCounterText(std::size_t n) {
    if (n <= kSingleMessageLength)
        return std::to_string(n) + "/160";
    const std::size_t parts = MessageParts(n);
    return std::to_string(n) + "/" + std::to_string(parts * kPartLength) + " : " +
           std::to_string(parts) + " messages";
}

}  // namespace corvane
