// The log window's search, status choice, date range and column order, without
// the window: a fixture log with accents, escapes, damaged lines and times across
// days, months and years.

#include "account/log_view.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <random>

#include "account/log_records.h"
#include "account/log_search.h"
#include "messaging/number_rules.h"
#include "storage/data_files.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

class EnglishLocale {
  public:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~EnglishLocale() { QLocale::setDefault(QLocale::system()); }
};

DataList ListOf(const char* name, Texts entries) {
    DataList list(name);
    list.Assign(std::move(entries));
    return list;
}

// Windows-1252 bytes: e diaeresis \xEB, u diaeresis \xFC, e acute \xE9, E acute \xC9.
const Texts kFixtureLog = {
    "1,\"05 May 2008 14:03:09\",QUEUED,,\"Ann Smith\",\"Meeting moved to 3pm\"",
    "2,\"06 May 2008 09:00:00\",SENT,\"06 May 2008 09:00:20\",\"Zo\xEB M\xFCller\","
    "\"Caf\xE9 at noon?\"",
    "3,\"30 Apr 2008 23:59:59\",RECEIVED,\"01 May 2008 00:00:10\",447700900123,\"Price$c $a5\"",
    "4,\"01 Jun 2008 08:00:00\",SENTR,,\"Front Desk\",\"\xC9T\xC9 plans (a+b)*\"",
    "5,\"15 Dec 2007 12:00:00\",FAILED,,\"Ann Smith\",\"Re$c the .* report [draft]\"",
    "7",                                               // a damaged line: only its ID
    "10,\"12 Jan 2009 10:00:00\",BOUNCED,,Bob,Hello",  // a status word of no state
    "",                                                // an empty line
};

const Texts kFixtureAddressBook = {
    "\"Ann Smith\",\"07700 900111\"",
    "\"Front Desk\",447700900222",
    "\"Zo\xEB M\xFCller\",447700900333",
};

class LogViewTest : public ::testing::Test {
  protected:
    LogViewTest() { view.Update(log, addressBook); }

    Texts ShownIds() const {
        Texts ids;
        for (const std::uint32_t row : view.Rows()) {
            const std::string& entry = log[row];
            ids.push_back(entry.substr(0, entry.find(',')));
        }
        return ids;
    }

    EnglishLocale english;
    DataList log = ListOf(kLogFileName, kFixtureLog);
    DataList addressBook = ListOf(kAddressFileName, kFixtureAddressBook);
    LogView view;
};

TEST_F(LogViewTest, WithoutFilterOrOrderEveryEntryShowsInLogOrder) {
    EXPECT_TRUE(view.ShowsEverything());
    EXPECT_EQ(view.Total(), 8u);
    EXPECT_EQ(ShownIds(), (Texts{"1", "2", "3", "4", "5", "7", "10", ""}));
}

TEST_F(LogViewTest, SearchFindsNameNumberAndTextIgnoringCaseAndAccents) {
    struct Case {
        QString search;
        Texts ids;
    };
    const Case cases[] = {
        {"ann", {"1", "5"}},
        {"ANN SMITH", {"1", "5"}},
        {"zoe", {"2"}},
        {QString::fromUtf8("ZOË"), {"2"}},
        {QString::fromUtf8("müller"), {"2"}},
        {"MULLER", {"2"}},
        {"cafe", {"2"}},
        {QString::fromUtf8("CAFÉ AT"), {"2"}},
        {"ete", {"4"}},
        {QString::fromUtf8("été"), {"4"}},
        // A letter Windows-1252 lacks finds its base letter.
        {QString::fromUtf8("ZŐE"), {"2"}},
        // The contact's number, as stored and without its spaces.
        {"900111", {"1", "5"}},
        {"07700 900111", {"1", "5"}},
        {"07700900111", {"1", "5"}},
        {"900222", {"4"}},
        // A number sent to as typed.
        {"447700900123", {"3"}},
        // The message as typed, not the gateway's escapes.
        {"price: $5", {"3"}},
        {"$c", {}},
        // Text that looks like a pattern is plain text.
        {".*", {"5"}},
        {"(a+b)*", {"4"}},
        {"[draft]", {"5"}},
        {"^re", {}},
        {"a.b", {}},
        // A match does not run from one field into the next.
        {"smith meeting", {}},
        // Letters of another script are in no log text.
        {QString::fromUtf8("日本"), {}},
        {"hello", {"10"}},
        {"nothing like it", {}},
    };
    for (const Case& c : cases) {
        LogFilter filter;
        filter.search = c.search;
        view.SetFilter(filter);
        EXPECT_EQ(ShownIds(), c.ids) << c.search.toStdString();
        EXPECT_FALSE(view.ShowsEverything());
    }
}

TEST_F(LogViewTest, TypingOnAndDeletingGiveWhatAFreshSearchGives) {
    const char* typed[] = {"a",   "an", "ann", "ann ", "ann s", "ann",    "a", "",   "e", "et",
                           "ete", "t",  "th",  "the",  "the .", "the .*", "3", "30", "3"};
    for (const char* search : typed) {
        LogFilter filter;
        filter.search = QString::fromLatin1(search);
        view.SetFilter(filter);
        LogView fresh;
        fresh.Update(log, addressBook);
        fresh.SetFilter(filter);
        EXPECT_EQ(view.Rows(), fresh.Rows()) << search;
    }
}

TEST_F(LogViewTest, TheStatusChoiceTakesStatesAsTheGridShowsThem) {
    struct Case {
        StateChoice state;
        Texts ids;
    };
    const Case cases[] = {
        {StateChoice::All, {"1", "2", "3", "4", "5", "7", "10", ""}},
        {StateChoice::Pending, {"1"}},
        {StateChoice::Sent, {"2", "4"}},  // SENTR shows as SENT
        {StateChoice::Received, {"3"}},
        {StateChoice::Failed, {"5"}},
    };
    for (const Case& c : cases) {
        LogFilter filter;
        filter.state = c.state;
        view.SetFilter(filter);
        EXPECT_EQ(ShownIds(), c.ids) << int(c.state);
    }
    LogFilter both;
    both.search = "ANN";
    both.state = StateChoice::Failed;
    view.SetFilter(both);
    EXPECT_EQ(ShownIds(), Texts{"5"});
}

TEST_F(LogViewTest, TheDateRangeTakesSentDatesBothDaysIncluded) {
    struct Case {
        std::optional<QDate> from;
        std::optional<QDate> to;
        Texts ids;
    };
    const Case cases[] = {
        {QDate(2008, 5, 1), QDate(2008, 5, 31), {"1", "2"}},
        {QDate(2008, 5, 5), QDate(2008, 5, 5), {"1"}},
        {QDate(2008, 4, 30), std::nullopt, {"1", "2", "3", "4", "10"}},
        {std::nullopt, QDate(2008, 4, 30), {"3", "5"}},
        {QDate(2010, 1, 1), std::nullopt, {}},
        // From after To: nothing can be in the range.
        {QDate(2008, 6, 1), QDate(2008, 5, 1), {}},
    };
    for (const Case& c : cases) {
        LogFilter filter;
        filter.from = c.from;
        filter.to = c.to;
        view.SetFilter(filter);
        EXPECT_EQ(ShownIds(), c.ids);
        EXPECT_EQ(filter.RangeReversed(), c.from && c.to && *c.from > *c.to);
    }
}

TEST_F(LogViewTest, ColumnsSortByWhatTheyHold) {
    struct Case {
        int column;
        bool descending;
        Texts ids;
    };
    const Case cases[] = {
        // Times by time across days, months and years; entries without one first.
        {1, false, {"7", "", "5", "3", "1", "2", "4", "10"}},
        {1, true, {"10", "4", "2", "1", "3", "5", "7", ""}},
        {3, false, {"1", "4", "5", "7", "10", "", "3", "2"}},
        // IDs by number (10 after 7), IDs that are no number after them.
        {0, false, {"1", "2", "3", "4", "5", "7", "10", ""}},
        {0, true, {"", "10", "7", "5", "4", "3", "2", "1"}},
        // Texts ignoring case and accents; equal keys keep the log's order.
        {4, false, {"7", "", "3", "1", "5", "10", "4", "2"}},
        {2, false, {"7", "", "10", "5", "1", "3", "2", "4"}},
        {-1, false, {"1", "2", "3", "4", "5", "7", "10", ""}},
    };
    for (const Case& c : cases) {
        view.SetOrder({c.column, c.descending});
        EXPECT_EQ(ShownIds(), c.ids) << c.column << (c.descending ? " descending" : "");
    }
}

TEST_F(LogViewTest, FilterAndOrderStayWhileTheLogChanges) {
    LogFilter pending;
    pending.state = StateChoice::Pending;
    view.SetFilter(pending);
    view.SetOrder({1, true});
    EXPECT_EQ(ShownIds(), Texts{"1"});

    // A refresh records answers, and a send adds an entry meanwhile.
    log.Set(0, "1,\"05 May 2008 14:03:09\",FAILED,,\"Ann Smith\",\"Meeting moved to 3pm\"");
    log.Set(3, "4,\"01 Jun 2008 08:00:00\",QUEUED,,\"Front Desk\",x");
    log.Append("11,\"02 Jun 2008 08:00:00\",QUEUED,,Bob,y");
    view.Update(log, addressBook);
    EXPECT_EQ(view.Filter(), pending);
    EXPECT_EQ(ShownIds(), (Texts{"11", "4"}));

    // A search typed before the change finds the changed texts.
    LogFilter search;
    search.search = "meeting";
    view.SetFilter(search);
    EXPECT_EQ(ShownIds(), Texts{"1"});
    // A new state alone keeps what the search found; a new text is searched again.
    log.Set(0, "1,\"05 May 2008 14:03:09\",RECEIVED,,\"Ann Smith\",\"Meeting moved to 3pm\"");
    view.Update(log, addressBook);
    EXPECT_EQ(ShownIds(), Texts{"1"});
    LogFilter received = search;
    received.state = StateChoice::Received;
    view.SetFilter(received);
    EXPECT_EQ(ShownIds(), Texts{"1"});
    view.SetFilter(search);
    log.Set(0, "1,\"05 May 2008 14:03:09\",FAILED,,\"Ann Smith\",\"Lunch\"");
    view.Update(log, addressBook);
    EXPECT_EQ(ShownIds(), Texts{});

    // A contact's new number is found once the address book has it.
    search.search = "555";
    view.SetFilter(search);
    EXPECT_EQ(ShownIds(), Texts{});
    addressBook.Set(1, "\"Front Desk\",555123");
    view.Update(log, addressBook);
    EXPECT_EQ(ShownIds(), Texts{"4"});
}

TEST(SearchFolding, LettersLoseCaseAndAccents) {
    EXPECT_EQ(
        FoldSearchText("\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7 \xD0\xD1\xD8\xDE\xDF \x8A\x8C\x8E\x9F"),
        "aaaaaaaec dnothss soezy");
    EXPECT_EQ(FoldSearchText("Don\x92t \x93quote\x94 \x96 A\tB"), "don't \"quote\" - a b");
    EXPECT_EQ(FoldSearchText("\x80 5 \xD7 \xF7"), "\x80 5 \xD7 \xF7");
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("Ærø ŒUF")), "aero oeuf");
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("e\u0301te\u0301")), "ete");
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("€")), "\x80");
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("Ǖ")), "u");  // two marks on a U
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("😀")), std::nullopt);
    EXPECT_EQ(FoldSearchQuery(QString::fromUtf8("Ж")), std::nullopt);
}

TEST(SearchFolding, FindTextFindsWhatFindFinds) {
    // Texts across the 16-byte steps of the fast search, needles at every place
    // and of every length, with near misses (first and last byte right).
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 70, 'a');
        for (char& c : text)
            c = "abx\0"[random() % 4];
        std::string needle(1 + random() % 6, 'a');
        for (char& c : needle)
            c = "abx\0"[random() % 4];
        if (random() % 2 == 0 && needle.size() <= text.size())
            needle = text.substr(random() % (text.size() - needle.size() + 1), needle.size());
        EXPECT_EQ(FindText(text, needle), std::string_view(text).find(needle))
            << text.size() << " " << needle.size();
    }
    EXPECT_EQ(FindText("", "ab"), std::string_view::npos);
    EXPECT_EQ(FindText("abc", ""), 0u);
    EXPECT_EQ(FindText(std::string(40, 'a') + "ab", "ab"), 40u);
}

TEST(LogTimes, ReadInTheLocaleOrInEnglish) {
    const LogTimeReader english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const LogTimeReader french(QLocale(QLocale::French, QLocale::France));
    struct Case {
        const LogTimeReader* reader;
        std::string text;
        std::optional<LogTime> time;
    };
    const Case cases[] = {
        {&english, "05 May 2008 14:03:09", LogTime{2008, 5, 5, 14, 3, 9}},
        {&english, "31 DEC 1999 23:59:59", LogTime{1999, 12, 31, 23, 59, 59}},
        {&english, "01 September 2024 00:00:00", LogTime{2024, 9, 1, 0, 0, 0}},
        {&english, "01 Sept 2024 00:00:00", LogTime{2024, 9, 1, 0, 0, 0}},
        {&english, "01 Sep 2024 00:00:00", LogTime{2024, 9, 1, 0, 0, 0}},
        {&french, "01 sept. 2024 00:00:00", LogTime{2024, 9, 1, 0, 0, 0}},
        {&english, " 5 Mar 2024 7:05:00 ", LogTime{2024, 3, 5, 7, 5, 0}},
        {&french, "05 mai 2008 14:03:09", LogTime{2008, 5, 5, 14, 3, 9}},
        {&french, "01 f\xE9vr. 2008 10:00:00", LogTime{2008, 2, 1, 10, 0, 0}},
        {&french, "01 Feb 2008 10:00:00", LogTime{2008, 2, 1, 10, 0, 0}},
        {&english, "29 Feb 2008 10:00:00", LogTime{2008, 2, 29, 10, 0, 0}},
        {&english, "29 Feb 2009 10:00:00", std::nullopt},
        {&english, "05 May 2008 24:00:00", std::nullopt},
        {&english, "05 May 2008 14:3:09", std::nullopt},
        {&english, "05 May 2008", std::nullopt},
        {&english, "05 Mayo 2008 14:03:09", std::nullopt},
        {&english, "x5 May 2008 14:03:09", std::nullopt},
        {&english, "05 May 08 14:03:09", std::nullopt},
        {&english, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reader->Read(c.text), c.time) << c.text;
    EXPECT_EQ((LogTime{2008, 5, 5, 14, 3, 9}).Iso(), "2008-05-05T14:03:09");
    // Keys follow the calendar across months and years.
    EXPECT_LT((LogTime{2008, 4, 30, 23, 59, 59}).Key(), (LogTime{2008, 5, 1, 0, 0, 0}).Key());
    EXPECT_LT((LogTime{2007, 12, 31, 23, 59, 59}).Key(), (LogTime{2008, 1, 1, 0, 0, 0}).Key());
}

TEST(MessageText, UnescapingUndoesTheGatewayEscapes) {
    for (const std::string typed : {"Price: $5 \"net\"", "$$$", "a$", "::", ""})
        EXPECT_EQ(UnescapeMessageText(EscapeMessageText(typed)), typed) << typed;
    EXPECT_EQ(UnescapeMessageText("$x $ $a"), "$x $ $");
}

}  // namespace
}  // namespace corvane
