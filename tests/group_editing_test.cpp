// The group editor's rules without its window: the group names, the two lists
// shown for a group, and the save of one group.

#include "contacts/group_editing.h"

#include <gtest/gtest.h>

#include <QString>

#include "platform/win1252.h"

namespace corvane {
namespace {

using Names = std::vector<std::string>;

// Tests the group rules on plain lists, with no window: the case-blind key, the names read from
// group entries, the two lists built for one group, and the rewrite of the group entries. The
// helper Groups builds a DataList under the groups file name and assigns the given entries to it,
// so each test starts from exactly the lines it lists. The tables give expected lists by value, so
// any change to an order, a case or a kept empty entry shows as a mismatch.
DataList Groups(const Names& entries) {
    DataList list(kGroupFileName);
    list.Assign(entries);
    return list;
}

// Every one of the 65536 one-byte pairs is checked against Qt's case-insensitive compare after
// ToQString converts the bytes, so the key must join exactly the pairs the list boxes treat as
// equal. ASSERT stops at the first pair that disagrees and reports both byte values.
TEST(CaseBlindKey, AgreesWithTheListBoxesOnEveryPairOfCharacters) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, char(a));
            const std::string y(1, char(b));
            const bool same =
                QString::compare(ToQString(x), ToQString(y), Qt::CaseInsensitive) == 0;
            ASSERT_EQ(CaseBlindKey(x) == CaseBlindKey(y), same) << a << " " << b;
        }
    }
    // One fixed string whose expected key is given byte for byte, so a change in how the key is
    // built shows up here as well.
    EXPECT_EQ(CaseBlindKey("\xC9MILE Zo\xCB \x8A"), "\xE9mile zo\xEB \x9A");
}

// The empty entry gives no name, the quotes around a field are removed, and the trailing comma in
// "alpha," leaves the name alone.
TEST(GroupNames, GivesFieldOneOfEveryEntryInListOrder) {
    EXPECT_EQ(GroupNames(Groups({"Team,Ann", "", "\"Front Desk\",Bob", "alpha,"})),
              (Names{"Team", "Front Desk", "alpha"}));
}

// Each stored member takes out the first contact that matches it ignoring case, and is listed as
// stored. The group name itself must match exactly, so "team" is not "Team".
TEST(MembershipOf, TakesEachStoredMemberOutOfTheContactNames) {
    struct Case {
        const char* name;
        Names contacts;
        Names groups;
        Names notInGroup;
        Names inGroup;
    };
    const Case cases[] = {
        {"members in stored order",
         {"Ann", "Bob", "Carol", "Dave"},
         {"Team,Dave,Ann"},
         {"Bob", "Carol"},
         {"Dave", "Ann"}},
        {"a member stored in another case is listed as stored",
         {"Ann", "Bob"},
         {"Team,ANN"},
         {"Bob"},
         {"ANN"}},
        {"a deleted contact is not shown", {"Ann"}, {"Team,Ann,Gone"}, {}, {"Ann"}},
        {"one contact per member: a second Ann stays out",
         {"Ann", "ann", "Bob"},
         {"Team,aNN"},
         {"ann", "Bob"},
         {"aNN"}},
        {"a member named twice finds one contact", {"Ann"}, {"Team,Ann,Ann"}, {}, {"Ann"}},
        {"every entry of the group counts; other groups and case-variants of the name do not",
         {"Ann", "Bob", "Carol"},
         {"Team,Ann", "team,Bob", "Team,Carol"},
         {"Bob"},
         {"Ann", "Carol"}},
        {"no such group", {"Ann"}, {"Other,Ann"}, {"Ann"}, {}},
        {"accented names match ignoring case",
         {"\xC9mile", "Zo\xEB"},
         {"Team,\xE9MILE"},
         {"Zo\xEB"},
         {"\xE9MILE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group looked for is always "Team"; each case changes only the contacts and the
        // stored entries.
        const GroupMembership lists = MembershipOf(c.contacts, Groups(c.groups), "Team");
        EXPECT_EQ(lists.notInGroup, c.notInGroup);
        EXPECT_EQ(lists.inGroup, c.inGroup);
    }
}

// StoreGroup replaces every entry named exactly "Team" with one entry holding the given members in
// the given order, then sorts all entries ignoring case. For example, "team,Bob" comes before
// "Team,Dave" because the keys compare as "team,b" against "team,d".
TEST(StoreGroup, ReplacesTheGroupAndSortsIgnoringCase) {
    struct Case {
        const char* name;
        Names before;
        Names members;
        Names after;
    };
    const Case cases[] = {
        {"a new group goes into its sorted place",
         {"alpha,Ann", "Zed,Bob"},
         {"Carol", "Dave"},
         {"alpha,Ann", "Team,Carol,Dave", "Zed,Bob"}},
        {"every entry of the name becomes one; case-variants stay",
         {"Team,Ann", "team,Bob", "Team,Carol"},
         {"Dave"},
         {"team,Bob", "Team,Dave"}},
        {"no member removes the group", {"Team,Ann", "Other,Bob"}, {}, {"Other,Bob"}},
        {"names with spaces are quoted; the quote sorts before letters",
         {"Zed,Bob"},
         {"Front Desk", "Ann"},
         {"Team,\"Front Desk\",Ann", "Zed,Bob"}},
        {"entries without fields are kept", {"", "Zed,Bob"}, {"Ann"}, {"", "Team,Ann", "Zed,Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataList groups = Groups(c.before);
        // An empty member list writes no entry, so the group disappears.
        StoreGroup(groups, "Team", c.members);
        EXPECT_EQ(groups.Entries(), c.after);
    }
}

}  // namespace
}  // namespace corvane
