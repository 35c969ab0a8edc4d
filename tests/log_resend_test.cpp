// Sending logged messages again, without the windows: which rows' recipients
// become contacts to select, numbers to add, or contacts gone, and the text the
// editor gets back.

#include "account/log_resend.h"

#include <gtest/gtest.h>

#include "storage/data_files.h"
#include "storage/recipient_lists.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

DataList ListOf(const char* name, Texts entries) {
    DataList list(name);
    list.Assign(std::move(entries));
    return list;
}

TEST(LogResend, RowsGiveTheirRecipientsAndTheFirstRowsText) {
    const DataList log = ListOf(kLogFileName, {
                                                  "1,a,SENT,,Ann,\"First$c text\"",
                                                  "2,b,FAILED,,447700900123,\"Second\"",
                                                  "3",
                                              });
    const LogResend resend = ResendOfEntries(log, {1, 0, 2, 9});
    EXPECT_EQ(resend.recipients, (Texts{"447700900123", "Ann", ""}));
    EXPECT_EQ(resend.message, "Second");
    EXPECT_TRUE(ResendOfEntries(log, {}).recipients.empty());
}

TEST(LogResend, ContactsNumbersAndContactsGone) {
    const DataList groups = ListOf(kGroupFileName, {"Team,Ann"});
    const DataList contacts =
        ListOf(kAddressFileName, {"Ann,447700900111", "\"Front Desk\",447700900222", "12345,999"});
    const RecipientLists recipients = BuildRecipientLists(groups, contacts);

    struct Case {
        Texts logged;
        Texts contacts;
        Texts numbers;
        Texts missing;
    };
    const Case cases[] = {
        {{"Ann", "Front Desk"}, {"Ann", "Front Desk"}, {}, {}},
        // A number sent to as typed stays a number, even when a contact has it.
        {{"447700900111", "Ann"}, {"Ann"}, {"447700900111"}, {}},
        // A contact whose name is digits is the contact.
        {{"12345"}, {"12345"}, {}, {}},
        // A contact since removed, and a group's name (never a logged recipient).
        {{"Bob", "Team", " Team"}, {}, {}, {"Bob", "Team", " Team"}},
        // Each recipient once, in row order; empty ones left out.
        {{"Front Desk", "", "Ann", "Front Desk", "447700900999", "447700900999"},
         {"Front Desk", "Ann"},
         {"447700900999"},
         {}},
    };
    for (const Case& c : cases) {
        const ResendPlan plan = PlanResend({c.logged, "x"}, recipients, "");
        EXPECT_EQ(plan.contacts, c.contacts);
        EXPECT_EQ(plan.numbers, c.numbers);
        EXPECT_EQ(plan.missing, c.missing);
    }
}

TEST(LogResend, TheTextIsAsTypedWithoutTheSignature) {
    const RecipientLists none;
    struct Case {
        std::string logged;
        std::string suffix;
        std::string text;
    };
    const Case cases[] = {
        {"Meet at 3$c00 $b sharp$b <Ann>", " <Ann>", "Meet at 3:00 \" sharp\""},
        {"Meet at 3 <Ann>", " <Bob>", "Meet at 3 <Ann>"},  // another signature stays
        {"Meet at 3 <Ann>", "", "Meet at 3 <Ann>"},
        {" <Ann>", " <Ann>", " <Ann>"},  // nothing but the signature: kept
        {"Costs $a5$c <A$cB>", " <A:B>", "Costs $5:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanResend({{}, c.logged}, none, c.suffix).text, c.text) << c.logged;
}

}  // namespace
}  // namespace corvane
