// corvane-cli's message text checks and output shapes, directly.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/message_text.h"
#include "cli/output.h"

namespace corvane::cli {
namespace {

// One case gives input, replace flag and signature suffix, and expects either the sent text or a
// single problem.
struct TextCase {
    const char* name;
    QByteArray input;
    bool replace;
    std::string suffix;
    std::string text;     // what would be sent, when nothing is wrong
    // The check passes when this is found anywhere in the first problem, not only when it is the
    // whole message.
    std::string problem;  // a part of the one problem named, else empty
};

TEST(CliMessageText, CheckedAsTheEditorHoldsIt) {
    // 804 characters is the limit when there is no signature.
    const QByteArray longest(804, 'x');
    const TextCase cases[] = {
        {"plain", "Office closed Friday", false, "", "Office closed Friday", ""},
        {"spaces are a message", "   ", false, "", "   ", ""},
        {"Windows-1252 letters",
         "Caf\xc3\xa9 \xe2\x82\xac"
         "5",
         false, "",
         "Caf\xe9 \x80"
         "5",
         ""},
        {"empty", "", false, "", "", "the message is empty"},
        {"emoji refused and named", "Hi \xf0\x9f\x98\x80 \xd0\x9f", false, "", "",
         "'\xf0\x9f\x98\x80' (U+1F600), '\xd0\x9f' (U+041F)"},
        {"emoji replaced", "Hi \xf0\x9f\x98\x80!", true, "", "Hi ?!", ""},
        {"NUL refused", QByteArray("a\0b", 3), false, "", "", "U+0000"},
        {"NUL replaced", QByteArray("a\0b", 3), true, "", "a?b", ""},
        {"not UTF-8", "caf\xe9", false, "", "", "not UTF-8"},
        {"804 fit without signature", longest, false, "", longest.toStdString(), ""},
        {"805 do not", longest + "x", false, "", "", "805 characters, at most 804"},
        {"the signature counts", longest.left(799), false, " <Ann>", "",
         "799 characters, at most 798"},
        {"797 and the signature fit", longest.left(797) + "\n", false, " <Ann>",
         longest.left(797).toStdString() + "\n", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckedText checked = CheckMessageText(c.input, c.replace, c.suffix);
        if (c.problem.empty()) {
            EXPECT_TRUE(checked.Problems.empty());
            EXPECT_EQ(checked.Text, c.text);
        } else {
            ASSERT_EQ(checked.Problems.size(), 1u);
            EXPECT_NE(checked.Problems[0].find(c.problem), std::string::npos)
                << checked.Problems[0];
        }
    }
}

TEST(CliMessageText, LineBreaksCountOnceAndPartsAsTheCounterShows) {
    // "\r\n" and "\n" each count as one character, so "a\r\nb\nc" counts 5, plus 6 for the suffix.
    EXPECT_EQ(MessageCharacters("a\r\nb\nc", " <Ann>"), 5u + 6u);
    EXPECT_EQ(MessageParts(1), 1u);
    EXPECT_EQ(MessageParts(160), 1u);
    // These values agree with 160 characters fitting one part and 134 per part after that, since 2
    // × 134 = 268 and 6 × 134 = 804.
    EXPECT_EQ(MessageParts(161), 2u);
    EXPECT_EQ(MessageParts(268), 2u);
    EXPECT_EQ(MessageParts(269), 3u);
    EXPECT_EQ(MessageParts(804), 6u);
}

TEST(CliMessageText, OneTrailingLineBreakDropped) {
    EXPECT_EQ(WithoutTrailingLineBreak("hi\n"), "hi");
    EXPECT_EQ(WithoutTrailingLineBreak("hi\r\n"), "hi");
    // Only one break is removed, so a second one stays.
    EXPECT_EQ(WithoutTrailingLineBreak("hi\n\n"), "hi\n");
    EXPECT_EQ(WithoutTrailingLineBreak("hi"), "hi");
    EXPECT_EQ(WithoutTrailingLineBreak("\n"), "");
}

TEST(CliOutput, JsonLinesKeepTheOrderAndEscape) {
    std::ostringstream out;
    JsonLines lines(out);
    // Keys keep the order given; the expected output shows the escaped quotes, and an empty
    // QJsonValue is written as null.
    lines.Write({{"recipient", JsonText("Caf\xe9 \"A\"")}, {"id", 17}, {"reply", QJsonValue()}});
    lines.Write({{"b", true}, {"a", JsonText("x\ty")}});
    EXPECT_EQ(out.str(),
              "{\"recipient\":\"Caf\xc3\xa9 \\\"A\\\"\",\"id\":17,\"reply\":null}\n"
              "{\"b\":true,\"a\":\"x\\ty\"}\n");
}

TEST(CliOutput, TabbedLinesStayOneLineOfTheirFields) {
    std::ostringstream out;
    TabbedLines(out).Write({"Ann\tSmith", "a\r\nb", ""});
    // Each tab, CR and LF inside a field becomes a space, so "a\r\nb" becomes "a  b" with two
    // spaces; an empty last field leaves a trailing tab.
    EXPECT_EQ(out.str(), "Ann Smith\ta  b\t\n");
}

TEST(CliOutput, CsvQuotesWhatNeedsIt) {
    std::ostringstream out;
    CsvWriter csv(out);
    csv.Write({"Ann Smith", "447700900123"});
    csv.Write({"Smith, Ann", "say \"hi\"", "two\nlines", ""});
    // Rows end in "\r\n". Only fields holding a comma, quote or newline are quoted, and inner
    // quotes are doubled. An empty last field leaves a trailing comma.
    EXPECT_EQ(out.str(),
              "Ann Smith,447700900123\r\n"
              "\"Smith, Ann\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
}

TEST(CliOutput, ProgressRewritesOneLineAndOnlyWhenAsked) {
    std::ostringstream err;
    {
        ProgressLine progress(err, true);
        progress.Show("1/2 sent");
        progress.Show("2/2 sent");
    }
    // Each Show starts with '\r' and ends with an erase-to-end-of-line code, and the newline comes
    // when the block ends and progress is destroyed.
    EXPECT_EQ(err.str(), "\r1/2 sent\x1b[K\r2/2 sent\x1b[K\n");
    std::ostringstream quiet;
    ProgressLine(quiet, false).Show("1/2 sent");
    EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace corvane::cli
