/*
 * Escapes and unescapes the characters the gateway line gives a meaning to. EscapeMessageText maps
 * `"`, `$` and `:` to two-character escapes and stops at kEscapedTextLimit, and
 * UnescapeMessageText reverses that, so text that was not cut short comes back as typed.
 */
#include "messaging/number_rules.h"

#include <algorithm>

namespace corvane {

std::string EscapeMessageText(std::string_view text) {
    std::string out;
    // One byte in eight is allowed for the escapes, never more than the limit.
    out.reserve(std::min(text.size() + text.size() / 8, kEscapedTextLimit));
    for (const char c : text) {
        std::string_view piece(&c, 1);
        if (c == '"')
            piece = "$b";
        else if (c == '$')
            piece = "$a";
        else if (c == ':')
            piece = "$c";
        // The whole piece must fit: with 2046 bytes written, a quote would make 2048, so the text
        // stops at 2046.
        if (out.size() + piece.size() > kEscapedTextLimit)
            break;
        out += piece;
    }
    return out;
}

std::string UnescapeMessageText(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t dollar = escaped.find('$', start);
        // When no `$` is left, dollar is npos and this appends the whole rest.
        out.append(escaped.substr(start, dollar - start));
        if (dollar == std::string_view::npos)
            break;
        const char next = dollar + 1 < escaped.size() ? escaped[dollar + 1] : '\0';
        if (next == 'a' || next == 'b' || next == 'c') {
            out.push_back(next == 'a' ? '$' : next == 'b' ? '"' : ':');
            start = dollar + 2;
        } else {
            // An unknown escape keeps the `$` and goes on from the next character, so "$$a" gives
            // "$$".
            out.push_back('$');
            start = dollar + 1;
        }
    }
    return out;
}

}  // namespace corvane
