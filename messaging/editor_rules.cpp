/*
 * Rules of the message editor, apart from the widget: the characters a key stroke may insert, the
 * counter of characters and parts, and the length left for text once the signature is added. With
 * six parts of 134, the longest message is 804 characters.
 */
#include "messaging/editor_rules.h"

#include <algorithm>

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

std::string MessageCounterText(std::size_t n) {
    if (n <= kSingleMessageLength)
        return std::to_string(n) + "/160";
    // Rounds up to whole parts: 200 characters need (200 + 133) / 134 = 2 parts, shown as "200/268
    // : 2 messages".
    const std::size_t parts = (n + kPartLength - 1) / kPartLength;
    return std::to_string(n) + "/" + std::to_string(parts * kPartLength) + " : " +
           std::to_string(parts) + " messages";
}

std::string SignatureSuffix(const AppSettings& settings) {
    return settings.Signature.empty() ? std::string() : " <" + settings.Signature + ">";
}

int MemoLimit(const std::string& signatureSuffix) {
    // The suffix is capped at the full length so the limit never goes negative; a suffix of 5
    // characters leaves 799.
    const auto length = std::min<std::size_t>(signatureSuffix.size(), kMessageCharacters);
    return kMessageCharacters - static_cast<int>(length);
}

}  // namespace corvane
