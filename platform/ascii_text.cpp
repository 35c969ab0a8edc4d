/*
 * Byte-wise text helpers. The two trims return views into their argument, so their results must
 * not outlive it; ReplaceLineBreaks builds a new string.
 */
#include "platform/ascii_text.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    const auto start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos)
        return {};
    // For example, "  ab \t" gives start 2 and last 3, so the length is 2 and the result is "ab".
    // A text of blanks only gives an empty view.
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

std::string_view TrimControls(std::string_view text) {
    // The cast keeps bytes above 127, which are negative as a signed char, from counting as
    // control bytes. Code 32 is the space.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first: std::equal with three iterators would otherwise read past the
    // end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::string ReplaceLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // "a\r\nb" gives "a b", and "a\n\nb" gives "a  b", one space for each break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back(' ');
        } else if (c == '\n') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace corvane
