// The log's figures per month and per recipient, set against counts the test
// makes itself from the messages it wrote into the log.

#include "account/log_statistics.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <map>
#include <random>

#include "account/log_records.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"

namespace corvane {
namespace {

// One UK English time reader is shared by every test here, so the English month names that EntryOf
// writes can be read back as times.
const LogTimeReader& English() {
    static const LogTimeReader reader(QLocale(QLocale::English, QLocale::UnitedKingdom));
    return reader;
}

// This is what the test wrote for one log entry; its own counts come from these values, never from
// the log text.
struct Message {
    QDate sent;
    std::string status;
    std::string recipient;
};

// Builds an entry in the log's comma layout: id, sent time, status, an empty status time,
// recipient and the text "Hi". The minutes come from id % 60 so times vary, e.g. id 61 sent
// 2023-05-05 gives "05 May 2023 10:01:00"; month() runs 1 to 12, hence the minus one.
std::string EntryOf(int id, const Message& message) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The time takes 20 characters with a four-digit year, so 32 bytes hold it with its
    // terminator.
    char sent[32];
    std::snprintf(sent, sizeof sent, "%02d %s %04d 10:%02d:00", message.sent.day(),
                  kMonths[message.sent.month() - 1], message.sent.year(), id % 60);
    return JoinCommaText({std::to_string(id), sent, message.status, "", message.recipient, "Hi"});
}

// Mirrors the status mapping the figures are checked against: QUEUED is pending, SENT and SENTR
// are both sent, and any other status, such as BOUNCED, adds nothing anywhere.
void Count(StateCounts& counts, const std::string& status) {
    if (status == "QUEUED")
        ++counts.pending;
    else if (status == "SENT" || status == "SENTR")
        ++counts.sent;
    else if (status == "RECEIVED")
        ++counts.received;
    else if (status == "FAILED")
        ++counts.failed;
}

// 3000 random messages plus a few damaged entries, compared month by month and for the 20 busiest
// recipients.
TEST(LogStatistics, FiguresEqualTheTestsOwnCounts) {
    // Two years of messages to 30 recipients, some of them damaged.
    std::mt19937 random(20240315);
    const char* const kStatuses[] = {"QUEUED", "SENT", "SENTR", "RECEIVED", "FAILED"};
    std::vector<Message> messages;
    for (int i = 0; i < 3000; ++i) {
        // Adds 0 to 759 days to 2022-03-01, so dates run up to 2024-03-29, past today's 15 March
        // but still inside the last month counted.
        const QDate sent = QDate(2022, 3, 1).addDays(int(random() % 760));
        // Every seventh recipient carries a non-ASCII byte, so such names are counted and ranked
        // too.
        const std::string recipient = i % 7 == 0 ? "Zo\xEB #" + std::to_string(random() % 30)
                                                 : "Contact " + std::to_string(random() % 30);
        messages.push_back({sent, kStatuses[random() % 5], recipient});
    }
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < messages.size(); ++i)
        entries.push_back(EntryOf(int(i), messages[i]));
    // Entries that count nowhere, or only per recipient.
    entries.insert(entries.begin() + 10, "");
    // A lone id has no status or recipient, so it counts nowhere, like the empty entry above.
    entries.insert(entries.begin() + 20, "99");
    // A status outside the four kinds counts neither in its month nor for its recipient, so
    // "Nobody" never appears.
    entries.insert(entries.begin() + 30, "98,\"05 May 2023 10:00:00\",BOUNCED,,Nobody,x");
    // An unreadable time keeps this entry out of every month but still counts it for Contact 1.
    entries.push_back("97,sometime,FAILED,,\"Contact 1\",x");
    DataList log(kLogFileName);
    log.Assign(entries);

    // With 12 months, the window runs from April 2023 through all of March 2024.
    const QDate today(2024, 3, 15);
    const LogStatistics statistics = CountLog(log, today, 12, 20, English());

    std::map<std::pair<int, int>, StateCounts> perMonth;
    std::map<std::string, StateCounts> perRecipient;
    for (const Message& message : messages) {
        // The window starts on the first of the earliest month and ends on the last day of today's
        // month, not on today.
        if (message.sent >= QDate(2023, 4, 1) && message.sent <= QDate(2024, 3, 31))
            Count(perMonth[{message.sent.year(), message.sent.month()}], message.status);
        Count(perRecipient[message.recipient], message.status);
    }
    Count(perRecipient["Contact 1"], "FAILED");

    ASSERT_EQ(statistics.months.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const QDate month = QDate(2023, 4, 1).addMonths(i);
        const MonthFigures& figures = statistics.months[std::size_t(i)];
        EXPECT_EQ(figures.Label(), month.toString("yyyy-MM").toStdString());
        EXPECT_EQ(figures.counts, (perMonth[{month.year(), month.month()}])) << figures.Label();
    }

    // The map is in name order and stable_sort keeps that order among equal totals, the same tie
    // rule the next test shows.
    std::vector<std::pair<std::string, StateCounts>> ranked(perRecipient.begin(),
                                                            perRecipient.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second.Total() > b.second.Total();
    });
    ASSERT_EQ(statistics.recipients.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(statistics.recipients[i].recipient, ranked[i].first) << i;
        EXPECT_EQ(statistics.recipients[i].counts, ranked[i].second) << ranked[i].first;
    }

    // Every recipient when asked for all.
    EXPECT_EQ(CountLog(log, today, 12, 0, English()).recipients.size(), perRecipient.size());
}

// Today 2024-02-10 with 3 months gives December, January and February; Bob's SENT on 30 November
// falls outside them but still counts for Bob.
TEST(LogStatistics, MonthsRunUpToTodayAcrossTheYear) {
    DataList log(kLogFileName);
    log.Assign(
        {"1,\"31 Dec 2023 23:59:59\",RECEIVED,,Ann,x", "2,\"01 Jan 2024 00:00:00\",FAILED,,Ann,x",
         "3,\"01 Feb 2024 00:00:00\",QUEUED,,Bob,x", "4,\"30 Nov 2023 00:00:00\",SENT,,Bob,x"});
    const LogStatistics statistics = CountLog(log, QDate(2024, 2, 10), 3, 20, English());
    ASSERT_EQ(statistics.months.size(), 3u);
    // The four counts are pending, sent, received, failed, in the order of the text and JSON
    // columns below.
    EXPECT_EQ(statistics.months[0], (MonthFigures{2023, 12, {0, 0, 1, 0}}));
    EXPECT_EQ(statistics.months[1], (MonthFigures{2024, 1, {0, 0, 0, 1}}));
    EXPECT_EQ(statistics.months[2], (MonthFigures{2024, 2, {1, 0, 0, 0}}));
    // Equal counts: by name.
    ASSERT_EQ(statistics.recipients.size(), 2u);
    // Ann and Bob both total 2, so the names decide and Ann comes first.
    EXPECT_EQ(statistics.recipients[0], (RecipientFigures{"Ann", {0, 0, 1, 1}}));
    EXPECT_EQ(statistics.recipients[1], (RecipientFigures{"Bob", {1, 1, 0, 0}}));

    // Two tab-separated tables with a Total column, split by an empty line; the JSON below carries
    // no totals.
    EXPECT_EQ(StatisticsText(statistics),
              "Month\tPending\tSent\tReceived\tFailed\tTotal\n"
              "2023-12\t0\t0\t1\t0\t1\n"
              "2024-01\t0\t0\t0\t1\t1\n"
              "2024-02\t1\t0\t0\t0\t1\n"
              "\n"
              "Recipient\tPending\tSent\tReceived\tFailed\tTotal\n"
              "Ann\t0\t0\t1\t1\t2\n"
              "Bob\t1\t1\t0\t0\t2\n");
    EXPECT_EQ(StatisticsJson(statistics),
              "{\"months\":["
              "{\"month\":\"2023-12\",\"pending\":0,\"sent\":0,\"received\":1,\"failed\":0},"
              "{\"month\":\"2024-01\",\"pending\":0,\"sent\":0,\"received\":0,\"failed\":1},"
              "{\"month\":\"2024-02\",\"pending\":1,\"sent\":0,\"received\":0,\"failed\":0}],"
              "\"recipients\":["
              "{\"recipient\":\"Ann\",\"pending\":0,\"sent\":0,\"received\":1,\"failed\":1},"
              "{\"recipient\":\"Bob\",\"pending\":1,\"sent\":1,\"received\":0,\"failed\":0}]}");
}

}  // namespace
}  // namespace corvane
