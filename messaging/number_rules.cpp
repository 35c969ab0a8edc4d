#include "messaging/number_rules.h"

#include <algorithm>

namespace corvane {

std::string EscapeMessageText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size() + text.size() / 8, kEscapedTextLimit));
    for (const char c : text) {
        std::string_view piece(&c, 1);
        if (c == '"')
            piece = "$b";
        else if (c == '$')
            piece = "$a";
        else if (c == ':')
            piece = "$c";
        if (out.size() + piece.size() > kEscapedTextLimit)
            break;
        out += piece;
    }
    return out;
}

}  // namespace corvane
