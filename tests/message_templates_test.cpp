/*
 * Checks the template list through its public calls. Add and Rename store names trimmed, keep them
 * sorted and unique without regard to case, and report the index where each entry landed. Each
 * refusal comes with a reason that has a non-empty text, and the list holds at most a hundred
 * entries. Entries and FromEntries write and read comma text, and reading counts the lines it sets
 * aside instead of failing.
 */
#include "messaging/message_templates.h"

#include <gtest/gtest.h>

#include "storage/comma_text.h"

namespace corvane {
namespace {

// Collects the names in list order, so one comparison checks both the stored spelling and the
// sorted order.
std::vector<std::string> Names(const TemplateList& list) {
    std::vector<std::string> names;
    for (const MessageTemplate& entry : list.Templates())
        names.push_back(entry.Name);
    return names;
}

TEST(TemplateList, AddKeepsNamesSortedAndUniqueIgnoringCase) {
    TemplateList list;
    // Starts at 99 so that a call which never sets it fails the check against 0.
    std::size_t at = 99;
    EXPECT_FALSE(list.Add("  Reminder ", "Your appointment is {first}", &at));
    EXPECT_EQ(at, 0u);
    // 'closed' comes before 'Reminder' only when case is ignored, so it lands at 0 and pushes
    // Reminder to index 1, as IndexOf confirms below.
    EXPECT_FALSE(list.Add("closed", "We are closed today", &at));
    EXPECT_EQ(at, 0u);
    EXPECT_FALSE(list.Add("\xc9t\xe9", "Summer hours", &at));  // "Été"
    // The padding around the first name is gone, and the order is the case-blind one.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"closed", "Reminder", "\xc9t\xe9"}));

    struct Case {
        std::string name;
        std::string text;
        TemplateRefusal refusal;
    };
    // Names are compared after trimming and without regard to case, so the padded and recased
    // spellings still clash; each refusal leaves the list unchanged.
    const Case refused[] = {
        {"REMINDER", "x", TemplateRefusal::NameTaken},
        {" Closed\t", "x", TemplateRefusal::NameTaken},
        {"\xe9t\xc9", "x", TemplateRefusal::NameTaken},  // "éTÉ"
        {"   ", "x", TemplateRefusal::EmptyName},
        {std::string(kTemplateNameLimit + 1, 'n'), "x", TemplateRefusal::NameTooLong},
        {"Empty", "", TemplateRefusal::EmptyText},
        {"Long", std::string(805, 'x'), TemplateRefusal::TextTooLong},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.Add(c.name, c.text), c.refusal);
        // Each refusal reason must have a non-empty text to show.
        EXPECT_FALSE(RefusalText(c.refusal).empty());
    }
    // After seven refusals only the three accepted names are there.
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.IndexOf("REMINDER"), 1u);
    EXPECT_EQ(list.IndexOf("nothing"), std::nullopt);
    // Line breaks pasted into the editor are kept as spaces.
    EXPECT_FALSE(list.Add(std::string(kTemplateNameLimit, 'n'), "a\r\nb\nc", &at));
    // Both \r\n and a bare \n become one space each, so three lines join as 'a b c'.
    EXPECT_EQ(list.Templates()[at].Text, "a b c");
}

TEST(TemplateList, AtMostAHundred) {
    TemplateList list;
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(list.Add("T" + std::to_string(i), "text"));
    // The hundred-and-first is refused as TooMany; removing one frees a slot, and the count is
    // back at 100.
    EXPECT_EQ(list.Add("One more", "text"), TemplateRefusal::TooMany);
    list.Remove(0);
    EXPECT_FALSE(list.Add("One more", "text"));
    EXPECT_EQ(list.Count(), 100u);
}

TEST(TemplateList, RenameMovesItAndAllowsItsOwnNameInAnotherCase) {
    TemplateList list;
    ASSERT_FALSE(list.Add("Alpha", "a"));
    ASSERT_FALSE(list.Add("Beta", "b"));
    ASSERT_FALSE(list.Add("Gamma", "g"));
    std::size_t at = 99;
    // Zulu sorts last, so renaming the first entry moves it to index 2, and its text 'a' moves
    // with it.
    EXPECT_FALSE(list.Rename(0, "Zulu", &at));
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Beta", "Gamma", "Zulu"}));
    EXPECT_EQ(list.Templates()[2].Text, "a");
    // An entry may take its own name in another case, because it does not clash with itself.
    EXPECT_FALSE(list.Rename(0, "BETA", &at));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"BETA", "Gamma", "Zulu"}));
    // 'gamma' clashes with the other entry, Gamma, when case is ignored.
    EXPECT_EQ(list.Rename(0, "gamma"), TemplateRefusal::NameTaken);
    EXPECT_EQ(list.Rename(1, ""), TemplateRefusal::EmptyName);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"BETA", "Gamma", "Zulu"}));
    // Index 3 is one past the end of three entries, and both calls throw instead of ignoring it.
    EXPECT_THROW(list.Rename(3, "x"), std::out_of_range);
    EXPECT_THROW(list.Remove(3), std::out_of_range);
}

TEST(TemplateList, EntriesReadBackAndBadOnesAreSetAside) {
    TemplateList list;
    // Quotes and commas in both fields force quoting in the comma text, so the round trip tests
    // the quoting.
    ASSERT_FALSE(list.Add("Say, \"hi\"", "Hello {name}: \"quoted\", with commas"));
    ASSERT_FALSE(list.Add("plain", "x"));
    const std::vector<std::string> entries = list.Entries();
    // Entries follow the case-blind sorted order, so 'plain' comes before the name that starts
    // with 'S'.
    EXPECT_EQ(entries[0], "plain,x");
    const TemplateList back = TemplateList::FromEntries(entries);
    EXPECT_EQ(back.Templates(), list.Templates());
    EXPECT_EQ(back.SetAside(), 0u);

    // Seven of these lines are bad. 'good' is refused because 'Good' came first, and only Good and
    // Later are kept.
    std::vector<std::string> file = {
        "Good,\"Hello there\"",
        "",                     // no fields
        "Lonely",               // no text
        "Three,fields,here",    // one too many
        "\" Padded\",text",     // not a name as kept
        "good,\"taken name\"",  // taken, ignoring case
        "Empty,",               // empty text
        JoinCommaText({"Long", std::string(805, 'x')}),
        "Later,fine",
    };
    // Good and Later are already kept, so the list is full after N97, and N98 and N99 are set
    // aside.
    for (int i = 0; i < 100; ++i)
        file.push_back("N" + std::to_string(i) + ",x");
    const TemplateList read = TemplateList::FromEntries(file);
    EXPECT_EQ(read.Count(), 100u);
    EXPECT_EQ(read.SetAside(), 7u + 2u);  // the last two are beyond the hundredth
    // Lookup ignores case, so 'good' finds the kept 'Good', whose text is read back without its
    // quotes.
    EXPECT_EQ(read.Templates()[read.IndexOf("good").value()].Text, "Hello there");
    EXPECT_TRUE(read.IndexOf("Later"));
}

}  // namespace
}  // namespace corvane
