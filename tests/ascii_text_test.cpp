/*
 * Table tests for the ASCII text helpers: case-blind comparison, trimming of control bytes or of
 * blanks, and turning line breaks into spaces. Each table row is checked by one EXPECT that prints
 * the input on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ascii_text.h"

namespace corvane {
namespace {

TEST(EqualsIgnoringCase, FoldsOnlyTheAsciiLetters) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    // The shorter "DefaultSetu" shows that a matching prefix alone never counts as equal.
    const Case cases[] = {
        {"ServerIPPort", "serveripport", true},
        {"", "", true},
        {"DefaultSetup", "DefaultSetu", false},
        // Neighbours of the letters differ from each other by the case bit alone.
        {"@", "`", false},
        {"[", "{", false},
        {"^", "~", false},
        // Windows-1252 letters above 127 are compared as they are.
        {"Caf\xc9", "caf\xe9", false},
        {"Caf\xe9", "CAF\xe9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

// Every byte from 0 to 32 counts, NUL included; the explicit length 5 keeps the leading NUL in the
// input, and an input of control bytes alone trims to empty.
TEST(TrimControls, TakesEveryByteUpToSpaceFromBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {" 07700 900123 ", "07700 900123"},
        {"\r\n250 ok\r\n", "250 ok"},
        {std::string("\0\x1f+44\t", 5), "+44"},
        {" \xa0x\x80 ", "\xa0x\x80"},  // bytes above 127 are no blanks
        {"\r\n \t", ""},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimControls(text), trimmed) << text;
}

TEST(TrimBlanks, TakesSpacesAndTabsFromBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {" \t key = value \t", "key = value"},
        {"   ", ""},
        {"", ""},
        {"x", "x"},
        // Line ends are the reader's business, not blanks.
        {"value\r", "value\r"},
        {"\nvalue", "\nvalue"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimBlanks(text), trimmed) << text;
}

// A CR LF pair is one break and a lone CR or LF is one each, so "\n\r" is two breaks giving two
// spaces, as is "\r\n\r\n".
TEST(ReplaceLineBreaks, EachBreakBecomesOneSpace) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"no breaks", "no breaks"}, {"a\r\nb", "a b"},      {"a\rb", "a b"},        {"a\nb", "a b"},
        {"a\n\rb", "a  b"},         {"a\r\n\r\nb", "a  b"}, {"\r\nend\n", " end "}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceLineBreaks(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace corvane
