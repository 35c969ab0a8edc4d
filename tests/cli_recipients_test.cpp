// Who a corvane-cli send goes to: --to values against an address book and groups.

#include "cli/recipients.h"

#include <gtest/gtest.h>

#include "storage/comma_text.h"

namespace corvane::cli {
namespace {

// Name, log name, destination; "dup" marks a duplicate.
struct Expected {
    // Checks ResolveRecipients against an address book of comma-text lines and a groups DataList
    // built in the fixture; the function turns --to values into recipients, each with a name, a
    // destination and a duplicate flag, or into problem messages. It also checks LooksLikeNumber.
    // The cases cover exact and then case-insensitive name matching, number normalisation with
    // country code 44, group expansion including groups within groups, duplicate marking, and the
    // wording of every problem.
    std::string name;
    std::string destination;
    bool duplicate = false;
};

class ResolveTest : public ::testing::Test {
  protected:
    // The contacts include two names that differ only by case, a repeated name whose second number
    // is never used, one without a number, a name stored in single bytes, and a name made of
    // digits.
    ResolveTest() {
        for (const auto& entry : std::vector<std::vector<std::string>>{
                 {"Ann Smith", "447700900123"},
                 {"Bob Jones", "07700 900456"},
                 {"ann smith", "447700900999"},  // differs by case alone
                 {"Carol", "+44 7700 900789"},
                 {"Dora", ""},
                 {"Ann Smith", "447700900000"},  // a second entry of a name: never used
                 {"Zo\xeb", "447700900555"},
                 {"112", "447700900112"}})
            contacts_.push_back(JoinCommaText(entry));
        // A member written with a leading blank is a group, as @All expanding to the members of
        // Staff and Nights shows. Loop names itself, and Broken names one contact who is absent
        // and one without a number.
        for (const auto& entry : std::vector<std::vector<std::string>>{
                 {"Staff", "Bob Jones", "Carol", "Ann Smith"},
                 {"Nights", "Carol"},
                 {"Staff", "Zo\xeb"},  // a second entry of the group adds to it
                 {"Broken", "Carol", "Gone Away", "Dora"},
                 {"All", " Staff", " Nights"},
                 {"Loop", " Loop", "Carol"}})
            groups_.Append(JoinCommaText(entry));
    }

    RecipientResolution Resolve(const std::vector<QString>& values) {
        // 44 is the country code used for national numbers: "07700 900001" loses its leading 0 and
        // gains 44, becoming "447700900001".
        return ResolveRecipients(values, contacts_, groups_, "44");
    }

    static void ExpectRecipients(const RecipientResolution& got,
                                 const std::vector<Expected>& expected) {
        // gtest evaluates the streamed message only when the check fails, so front() is reached
        // only when Problems is non-empty.
        EXPECT_TRUE(got.Problems.empty()) << got.Problems.front();
        ASSERT_EQ(got.Recipients.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got.Recipients[i].Name, expected[i].name);
            EXPECT_EQ(got.Recipients[i].Destination, expected[i].destination);
            EXPECT_EQ(got.Recipients[i].Duplicate, expected[i].duplicate);
        }
    }

    std::vector<std::string> contacts_;
    DataList groups_{"Groups.dat"};
};

TEST_F(ResolveTest, NamesExactlyFirstThenIgnoringCaseWhenOneFits) {
    // "zo\xc3\xab" is given in UTF-8 yet matches the stored single-byte name when case is ignored.
    // An exact match picks the first "Ann Smith" and never the later one.
    ExpectRecipients(Resolve({"Ann Smith", "ann smith", "bob JONES", "carol", "zo\xc3\xab"}),
                     {{"Ann Smith", "447700900123"},
                      {"ann smith", "447700900999"},
                      {"Bob Jones", "447700900456"},
                      {"Carol", "447700900789"},
                      {"Zo\xeb", "447700900555"}});
}

TEST_F(ResolveTest, ANameSeveralContactsFitIgnoringCaseIsNamedNotGuessed) {
    // Two stored names fit when case is ignored, so no contact is chosen and both are named in the
    // problem.
    const RecipientResolution got = Resolve({"ANN SMITH"});
    EXPECT_TRUE(got.Recipients.empty());
    ASSERT_EQ(got.Problems.size(), 1u);
    EXPECT_EQ(got.Problems[0],
              "'ANN SMITH' fits several contacts: 'Ann Smith', 'ann smith'; give the name as "
              "stored");
}

TEST_F(ResolveTest, NumbersAreNormalisedAsTheDestinationDialogDoes) {
    // "+44" and "0044" lose their prefix, a leading 0 becomes 44, and blanks are dropped, so "
    // 0033 1" becomes "331". A number given as a value is both name and destination.
    ExpectRecipients(Resolve({"07700 900001", "+44 7700 900002", "0044 7700 900003", " 0033 1"}),
                     {{"447700900001", "447700900001"},
                      {"447700900002", "447700900002"},
                      {"447700900003", "447700900003"},
                      {"331", "331"}});
    // A contact's name wins over the number it looks like.
    ExpectRecipients(Resolve({"112"}), {{"112", "447700900112"}});
}

TEST_F(ResolveTest, GroupsExpandInStoredOrderAndEachNumberIsSentToOnce) {
    // Group names match ignoring case. The two Staff entries join up as Bob, Carol, Ann, Zoë.
    // Every later value whose number was already used is kept but marked duplicate, and a value
    // given as a number shows that number as its name.
    ExpectRecipients(Resolve({"@Staff", "Carol", "07700 900456", "@staff"}),
                     {{"Bob Jones", "447700900456"},
                      {"Carol", "447700900789"},
                      {"Ann Smith", "447700900123"},
                      {"Zo\xeb", "447700900555"},
                      {"Carol", "447700900789", true},
                      {"447700900456", "447700900456", true},
                      {"Bob Jones", "447700900456", true},
                      {"Carol", "447700900789", true},
                      {"Ann Smith", "447700900123", true},
                      {"Zo\xeb", "447700900555", true}});
}

TEST_F(ResolveTest, GroupsNamingGroupsTakeTheirMembersOnce) {
    ExpectRecipients(Resolve({"@All"}), {{"Bob Jones", "447700900456"},
                                         {"Carol", "447700900789"},
                                         {"Ann Smith", "447700900123"},
                                         {"Zo\xeb", "447700900555"},
                                         {"Carol", "447700900789", true}});
    // A group that names itself is expanded once, not endlessly.
    ExpectRecipients(Resolve({"@Loop"}), {{"Carol", "447700900789"}});
}

TEST_F(ResolveTest, EveryProblemIsNamed) {
    // Problems come in the order of the values, and @Broken yields two of them; the hyphen keeps
    // "07700-900123" from counting as a number.
    const RecipientResolution got =
        Resolve({"Nobody", "@Nobody", "Dora", "@Broken", "07700-900123", "\xd0\x9f\xd1\x91"});
    EXPECT_EQ(got.Problems,
              (std::vector<std::string>{
                  "unknown recipient 'Nobody': no contact of that name, and not a number (a group "
                  "is @NAME)",
                  "unknown group 'Nobody'",
                  "contact 'Dora' has no number",
                  "group 'Broken': member 'Gone Away' is not in the address book",
                  "contact 'Dora' (in group 'Broken') has no number",
                  "unknown recipient '07700-900123': no contact of that name, and not a number (a "
                  "group is @NAME)",
                  "unknown recipient '\xd0\x9f\xd1\x91': no contact of that name, and not a number "
                  "(a group is @NAME)",
              }));
}

TEST(LooksLikeNumber, DigitsBlanksAndPlusOnly) {
    // Only digits, blanks and a plus sign count, and at least one digit is needed, so "+ " and ""
    // fail.
    EXPECT_TRUE(LooksLikeNumber("+44 7700 900123"));
    EXPECT_TRUE(LooksLikeNumber("0"));
    EXPECT_FALSE(LooksLikeNumber("+ "));
    EXPECT_FALSE(LooksLikeNumber(""));
    EXPECT_FALSE(LooksLikeNumber("07700-900123"));
    EXPECT_FALSE(LooksLikeNumber("Ann"));
}

}  // namespace
}  // namespace corvane::cli
