/*
 * Checks the helpers that build send records as text. They cover the MESS command line for one
 * recipient, a queued log entry and its time format, the message id read from a gateway reply, and
 * the joining of the result lines for each recipient into one box text.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "messaging/send_records.h"
#include "storage/log_entry.h"

namespace corvane {
namespace {

TEST(BuildMessLine, JoinsTheSixFieldsAsCommaText) {
    // The text "Hello <Ann>" goes out in quotes while "Hi" goes out bare.
    EXPECT_EQ(BuildMessLine(1, "447700900123", "Hello <Ann>", "447700900999"),
              "MESS 0,V,1,447700900123,\"Hello <Ann>\",447700900999");
    // No sender number: the line ends with a comma.
    EXPECT_EQ(BuildMessLine(1, "447700900123", "Hi", ""), "MESS 0,V,1,447700900123,Hi,");
}

TEST(BuildLogEntry, WritesAQueuedEntryWithAnEmptyDeliveryTime) {
    // The C locale keeps the month names in the log time English.
    QLocale::setDefault(QLocale::c());
    const QDateTime queued(QDate(2008, 5, 5), QTime(14, 3, 9));
    EXPECT_EQ(BuildLogEntry(1042, queued, "Front Desk", "Meeting moved to 3pm"),
              "1042,\"05 May 2008 14:03:09\",QUEUED,,\"Front Desk\",\"Meeting moved to 3pm\"");
    EXPECT_EQ(FormatLogTime(QDateTime(QDate(2026, 1, 9), QTime(7, 0, 0))), "09 Jan 2026 07:00:00");
}

TEST(MessageIdOf, ReadsTheNumberAfterTheCodeAsAtolDoes) {
    const struct {
        std::string reply;
        long id;
    } cases[] = {
        {"250 1234", 1234},  {"250", 0},
        {"250 ", 0},         {"250 0042", 42},
        {"250   77 ok", 77}, {"250 12abc", 12},
        {"250 abc", 0},      {"250-5", -5},
        {"2501234", 1234},   {"250 99999999999999999999", 9223372036854775807L},
    };
    // Leading blanks are skipped and reading stops at the first non-digit. A sign after the code
    // counts, and an overflow is expected to give the largest long.
    for (const auto& c : cases)
        EXPECT_EQ(MessageIdOf(c.reply), c.id) << c.reply;
}

TEST(JoinResultLines, SeparatesLinesWithASingleCarriageReturn) {
    EXPECT_EQ(JoinResultLines({"Ann - Sent OK", "Bob - Error: 550 No"}),
              "Ann - Sent OK\rBob - Error: 550 No");
    EXPECT_EQ(JoinResultLines({}), "");
}

}  // namespace
}  // namespace corvane
