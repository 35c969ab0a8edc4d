/*
 * Tests how recipient lists are built from a group list and an address list, and how names and
 * group members are looked up in them. Group entries become items made of a space and the group
 * name, with the number "-1". Contacts follow with their numbers, and a lookup by exact name
 * returns the first match. GroupIndex gathers the members of a group from the entries that name
 * it. ExpandSelectedGroups turns a selection on a sorted display list into a selection of group
 * members.
 */
#include "storage/recipient_lists.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

// Builds a DataList under the given file name and fills it with the given entry texts, just as if
// they had been read from that file.
DataList ListOf(const char* fileName, Texts entries) {
    DataList list(fileName);
    list.Assign(std::move(entries));
    return list;
}

TEST(RecipientLists, GroupsComeFirstThenContacts) {
    // The quoted "Front Desk" field comes out without its quotes, both as a group member here and
    // as a contact name below.
    const DataList groups = ListOf(kGroupFileName, {"Team,\"Front Desk\",Stores", "Night,Bob"});
    const DataList contacts = ListOf(
        kAddressFileName, {"\"Front Desk\",447700900123", "Stores,441632960000", "Bob,4412"});
    const RecipientLists lists = BuildRecipientLists(groups, contacts);
    // Group items come first in group-file order, each a space plus the group name; contacts
    // follow in address-file order.
    EXPECT_EQ(lists.RecipientNames, (Texts{" Team", " Night", "Front Desk", "Stores", "Bob"}));
    // Numbers run parallel to the names: "-1" marks each group item, and each contact carries its
    // second field.
    EXPECT_EQ(lists.RecipientNumbers, (Texts{"-1", "-1", "447700900123", "441632960000", "4412"}));
    EXPECT_EQ(lists.AddressNames, (Texts{"Front Desk", "Stores", "Bob"}));

    EXPECT_EQ(lists.NumberOf("Stores"), "441632960000");
    EXPECT_EQ(lists.NumberOf(" Night"), "-1");
    // IndexOf counts positions in RecipientNames: Bob comes after two group items and two
    // contacts, so its index is 4.
    EXPECT_EQ(lists.IndexOf("Bob"), 4u);
    EXPECT_EQ(lists.NumberOf("bob"), std::nullopt);  // byte for byte, case counts
    // Only " Night", with its leading space, names the group; the bare name matches nothing.
    EXPECT_EQ(lists.NumberOf("Night"), std::nullopt);
    EXPECT_TRUE(IsGroupItem(" Night"));
    EXPECT_FALSE(IsGroupItem("Bob"));
    EXPECT_FALSE(IsGroupItem(""));
}

TEST(RecipientLists, EntriesWithoutTheNeededFieldsArePassedOver) {
    // The empty and all-space entries give no item, while "Solo" (no members) and "Team," (an
    // empty member) still do.
    const DataList groups = ListOf(kGroupFileName, {"", "   ", "Solo", "Team,", "\"\""});
    // A contact needs a second field, so "Ann" and the quoted "No Number" are dropped; fields
    // after the second are ignored, and "Cy," is kept with an empty number.
    const DataList contacts =
        ListOf(kAddressFileName, {"", "Ann", "\"No Number\"", "Bob,4412,extra,fields", "Cy,"});
    const RecipientLists lists = BuildRecipientLists(groups, contacts);
    // A group naming no member is still listed; "" is a group with an empty name.
    EXPECT_EQ(lists.RecipientNames, (Texts{" Solo", " Team", " ", "Bob", "Cy"}));
    // Cy keeps an empty number, which differs from the "-1" of a group item.
    EXPECT_EQ(lists.RecipientNumbers, (Texts{"-1", "-1", "-1", "4412", ""}));
    EXPECT_EQ(lists.AddressNames, (Texts{"Bob", "Cy"}));
    EXPECT_EQ(lists.NumberOf("Ann"), std::nullopt);
}

TEST(RecipientLists, SameNameTwiceResolvesToTheFirst) {
    // Duplicate names stay in every list, and NumberOf stops at the first, so Ann resolves to 111
    // and not 333.
    const DataList contacts = ListOf(kAddressFileName, {"Ann,111", "Bob,222", "Ann,333"});
    const RecipientLists lists = BuildRecipientLists(DataList(kGroupFileName), contacts);
    EXPECT_EQ(lists.RecipientNames, (Texts{"Ann", "Bob", "Ann"}));
    EXPECT_EQ(lists.NumberOf("Ann"), "111");
    EXPECT_EQ(lists.AddressNames, (Texts{"Ann", "Bob", "Ann"}));
}

TEST(RecipientLists, ContactNamedLikeAGroupItemResolvesToTheGroup) {
    const DataList groups = ListOf(kGroupFileName, {"Team,Ann"});
    // The quoted contact name " Team" equals the group item text, so both are listed; groups come
    // first, so the lookup finds the group's "-1".
    const DataList contacts = ListOf(kAddressFileName, {"\" Team\",447700900123", "Ann,1"});
    const RecipientLists lists = BuildRecipientLists(groups, contacts);
    EXPECT_EQ(lists.RecipientNames, (Texts{" Team", " Team", "Ann"}));
    EXPECT_EQ(lists.NumberOf(" Team"), "-1");
    EXPECT_EQ(lists.AddressNames, (Texts{" Team", "Ann"}));
}

TEST(RecipientLists, NothingToList) {
    const RecipientLists lists =
        BuildRecipientLists(DataList(kGroupFileName), DataList(kAddressFileName));
    EXPECT_TRUE(lists.RecipientNames.empty());
    EXPECT_TRUE(lists.RecipientNumbers.empty());
    EXPECT_TRUE(lists.AddressNames.empty());
    // With empty lists every lookup returns nullopt, including a lookup of the empty name.
    EXPECT_EQ(lists.NumberOf(""), std::nullopt);
}

TEST(GroupIndex, FieldsAfterTheNameOfEveryEntryOfThatGroup) {
    // Members gathers the fields after the name from every entry whose first field matches
    // exactly, in file order. "Team" collects from two entries and keeps "Front Desk" twice.
    // "team" differs by case. "Odd," gives one empty member. "Solo" exists with no members, and ""
    // matches nothing despite the empty entry.
    const Texts entries = {
        "Team,\"Front Desk\",Stores", "",     "Night,Bob", "Solo", "team,Lower",
        "Team,Cy,\"Front Desk\"",     "Odd,",
    };
    const DataList groups = ListOf(kGroupFileName, entries);
    struct Case {
        std::string group;
        Texts expected;
    };
    const Case cases[] = {
        {"Team", {"Front Desk", "Stores", "Cy", "Front Desk"}},
        {"Night", {"Bob"}},
        {"team", {"Lower"}},
        {"Solo", {}},
        {"Odd", {""}},
        {"Nobody", {}},
        {"", {}},
    };
    const GroupIndex index(groups);
    for (const Case& c : cases)
        EXPECT_EQ(index.Members(c.group), c.expected) << c.group;
    EXPECT_TRUE(index.Contains("Solo"));
    EXPECT_FALSE(index.Contains("Nobody"));
}

TEST(GroupIndex, LargeGroupResolvesThroughTheRecipientLists) {
    Texts contacts;
    std::string group = "All";
    // Builds 5000 contacts and one group that names each of them, plus a name with no contact.
    for (int i = 0; i < 5000; ++i) {
        contacts.push_back("\"Person " + std::to_string(i) + "\"," + std::to_string(440000 + i));
        group += ",\"Person " + std::to_string(i) + "\"";
    }
    group += ",Gone";  // deleted from the address book since
    const DataList groupList = ListOf(kGroupFileName, {group});
    const RecipientLists lists = BuildRecipientLists(groupList, ListOf(kAddressFileName, contacts));

    const GroupIndex index(groupList);
    Texts numbers;
    // Each member is resolved through NumberOf; "Gone" gives nullopt and is skipped, leaving
    // exactly 5000 numbers in member order.
    for (const std::string& member : index.Members("All")) {
        if (const auto number = lists.NumberOf(member))
            numbers.push_back(*number);
    }
    ASSERT_EQ(numbers.size(), 5000u);
    EXPECT_EQ(numbers.front(), "440000");
    EXPECT_EQ(numbers.back(), "444999");
}

// The recipient list as the window shows it (sorted), with its selection before
// and after Send replaces the selected groups by their members.
TEST(ExpandSelectedGroups, SelectsTheMembersOfEachSelectedGroup) {
    // "Nest" names the item " Team", so it is a group of a group; "Team" names "Gone", which has
    // no contact.
    const DataList groups =
        ListOf(kGroupFileName, {"Team,Bob,Carol,Gone", "Night,Ann", "Nest,\" Team\""});
    const DataList contacts = ListOf(kAddressFileName, {"Ann,1", "Bob,2", "Carol,3", "Bob,4"});
    const RecipientLists lists = BuildRecipientLists(groups, contacts);
    // The items are in display (sorted) order, not RecipientLists order; the selection flags index
    // into this vector.
    const Texts items = {" Nest", " Night", " Team", "Ann", "Bob", "Bob", "Carol"};
    struct Case {
        const char* name;
        std::vector<bool> before, after;
    } cases[] = {
        {"nothing selected", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"contacts only", {0, 0, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 0, 1, 0}},
        // A member selects the first item of its name; an unknown member is passed over.
        {"one group", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 1}},
        {"group and a member of it", {0, 0, 1, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0, 1}},
        {"two groups", {0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 1}},
        // A group that names another group's item: that one is expanded in turn.
        {"group of a group", {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 1}},
    };
    // ExpandSelectedGroups rewrites the flags in place. For "one group", " Team" at index 2 is
    // cleared, Bob selects the first Bob (index 4), Carol selects index 6, and Gone is skipped.
    // For "two groups", Night also selects Ann at index 3.
    for (Case& c : cases) {
        ExpandSelectedGroups(items, c.before, lists, groups);
        EXPECT_EQ(c.before, c.after) << c.name;
    }
}

TEST(GroupItems, AreASpaceAndTheGroupName) {
    EXPECT_EQ(GroupItemText("Team"), " Team");
    EXPECT_EQ(GroupNameOf(" Team"), "Team");
    // GroupNameOf removes only the one added space, so the name's own leading and trailing spaces
    // survive the round trip.
    EXPECT_EQ(GroupNameOf(GroupItemText(" odd ")), " odd ");
    EXPECT_TRUE(IsGroupItem(GroupItemText("")));
}

}  // namespace
}  // namespace corvane
