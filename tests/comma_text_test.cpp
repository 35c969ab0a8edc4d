/*
 * Checks the comma-separated text helpers. A table of raw texts with their expected fields drives
 * SplitCommaText, then its field-count limit and its overload that refills a caller's vector. A
 * table of field lists with their expected text drives JoinCommaText. The last tests join field
 * lists and split them back, requiring the same fields each time. Show prints a field list with
 * each field in angle brackets, so failure output makes empty and blank fields visible.
 */
#include <gtest/gtest.h>

#include "storage/comma_text.h"

namespace corvane {
namespace {

using Fields = std::vector<std::string>;

// Each field goes in angle brackets, so an empty field shows as <> and cannot be confused with a
// missing one; for example {"a", ""} prints [<a><>].
std::string Show(const Fields& fields) {
    std::string out = "[";
    for (const std::string& field : fields)
        out += "<" + field + ">";
    return out + "]";
}

TEST(SplitCommaText, Cases) {
    struct Case {
        std::string text;
        Fields expected;
    };
    // Each case pairs raw text with the fields a full split must give. The table covers
    // separators, blanks outside quotes, doubled quotes inside quotes, unclosed quotes, bytes from
    // 0x80 up and an embedded NUL. The NUL cases build the string with an explicit length so that
    // it keeps the zero byte.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",a", {"", "a"}},
        {"a b", {"a", "b"}},  // blanks outside quotes separate fields
        {"a \t b", {"a", "b"}},
        {"a , b", {"a", "b"}},
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"\"\",\"\"", {"", ""}},
        {"  \x01\x1F a", {"a"}},     // leading blanks skipped
        {"a, ", {"a"}},              // the comma is not the last character
        {"a,  ,b", {"a", "", "b"}},  // blanks after a comma are skipped
        {"\"a b\",c", {"a b", "c"}},
        {"\"x,y\"", {"x,y"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"a\"  ,  \"b\"", {"a", "b"}},
        {"\"open", {"open"}},  // an unclosed quote runs to the end
        {"\"open,  two", {"open,  two"}},
        {"\"ab\"cd", {"ab", "cd"}},  // text after a closing quote starts a field
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"a\"b", {"a\"b"}},  // a quote inside an unquoted field is kept
        {"caf\xE9,\xA3\x80", {"caf\xE9", "\xA3\x80"}},
        {"a\x7F"
         "b",
         {"a\x7F"
          "b"}},
        {std::string("a,b\0,c", 6), {"a", "b"}},  // a NUL ends the text
        {std::string("\"a\0b\"", 5), {"a"}},
        {"Team,", {"Team", ""}},
    };
    // The message splits the text a second time through Show, so the actual fields appear
    // bracketed beside the input.
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommaText(c.text), c.expected)
            << "text <" << c.text << "> gave " << Show(SplitCommaText(c.text));
    }
}

TEST(SplitCommaText, LeadingFieldsAreThoseOfTheWholeSplit) {
    const std::string texts[] = {
        "a,b,c",        "a,",    ",", "\"x,y\",z",
        "\"open,  two", "a , b", "",  "17,\"05 May\",QUEUED,,Ann,\"Hi there\""};
    for (const std::string& text : texts) {
        const Fields all = SplitCommaText(text);
        // The count runs from 0 to one past the full field count, so the limit is tried at zero,
        // at every prefix, at exactly the field count and beyond it. For "a,b,c" the counts 0 to 4
        // expect [], [a], [a,b], [a,b,c] and [a,b,c].
        for (std::size_t count = 0; count <= all.size() + 1; ++count) {
            const Fields expected(all.begin(), all.begin() + std::min(count, all.size()));
            EXPECT_EQ(SplitCommaText(text, count), expected) << "text <" << text << "> " << count;
        }
    }
}

TEST(SplitCommaText, FieldsReusedFromEntryToEntry) {
    const std::string texts[] = {"17,\"05 May 2008\",QUEUED,,Ann,\"Hi there\"", "a", "",
                                 "\"x,\"\"y\"\"\",z,", "1,2,3,4,5,6,7,8"};
    // The vector starts with four stale fields, so the test fails unless the three-argument
    // overload replaces the contents instead of appending or leaving old fields. The texts give
    // both fewer and more fields than the limit of 6.
    Fields fields = {"left", "over", "from", "before"};
    for (const std::string& text : texts) {
        SplitCommaText(text, 6, fields);
        EXPECT_EQ(fields, SplitCommaText(text, 6)) << text;
    }
}

TEST(JoinCommaText, Cases) {
    struct Case {
        Fields fields;
        std::string expected;
    };
    // The expected texts show the quoting rule. A field is quoted when it is a lone empty field or
    // holds a blank, a comma, a quote or a byte below 0x20, and any quote inside it is doubled.
    // Two empty fields give a bare comma, and 0x7F and bytes from 0x80 up stay unquoted.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},  // a lone empty field
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
        {{"a"}, "a"},
        {{"a b"}, "\"a b\""},
        {{" lead"}, "\" lead\""},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a\"b"}, "\"a\"\"b\""},
        {{"\x01"}, "\"\x01\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"a\x1F"}, "\"a\x1F\""},
        {{"a\x7F"}, "a\x7F"},
        {{"caf\xE9", "\xA0", "\x80\xFF"}, "caf\xE9,\xA0,\x80\xFF"},  // 0x80 and up never quote
        {{"Team", "Front Desk", "Stores"}, "Team,\"Front Desk\",Stores"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinCommaText(c.fields), c.expected) << Show(c.fields);
    }
}

// A whole log entry line must split into its six fields and join back to identical bytes, so both
// directions agree on which fields get quotes.
TEST(CommaText, LogEntryLine) {
    const std::string line =
        "1042,\"05 May 2008 14:03:09\",QUEUED,,\"Front Desk\",\"Meeting moved to 3pm\"";
    const Fields fields = {"1042", "05 May 2008 14:03:09", "QUEUED",
                           "",     "Front Desk",           "Meeting moved to 3pm"};
    EXPECT_EQ(SplitCommaText(line), fields);
    EXPECT_EQ(JoinCommaText(fields), line);
}

TEST(CommaText, AwkwardFieldsRoundTrip) {
    const Fields awkward[] = {
        {""},
        {"", ""},
        {"a", ""},
        {"", "a"},
        {"", "", ""},
        {" leading", "trailing ", "  "},
        {"\"", "\"\"", "\"quoted\"", "a\"b"},
        {",", ",,", "a,b", ",lead"},
        {"tab\there", "\x01", "\x1F\x1F", "bell\a"},
        {"caf\xE9",
         "\xA3"
         "5",
         "\x80", "\xFF\xA0"},
        {"$a$b$c", "'`", "a\x7F"},
        {"Front Desk", "447700900123"},
        {"line\r\nbreak", "cr\ronly"},
    };
    // Only the join-then-split direction is required. The text may be spelled any way, but it must
    // give back the same fields, including empty, all-blank, CR/LF and high-byte ones.
    for (const Fields& fields : awkward) {
        const std::string text = JoinCommaText(fields);
        EXPECT_EQ(SplitCommaText(text), fields) << Show(fields) << " as <" << text << ">";
    }
}

}  // namespace
}  // namespace corvane
