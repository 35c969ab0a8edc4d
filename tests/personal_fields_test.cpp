/*
 * Checks the filling of the two fields, {name} and {first}, for each recipient, and the counter
 * and note that report the longest filled text. It also checks the texts of the refusal boxes, the
 * part figures of a send, and when a send must be confirmed. PersonalText parses the text once.
 * Fill, FilledLength, LongestFilled and TooLongFor then all go by the length after filling, not by
 * the typed text.
 */
#include "messaging/personal_fields.h"

#include <gtest/gtest.h>

#include "messaging/send_confirmation.h"

namespace corvane {
namespace {

TEST(PersonalText, FillsFieldsAndLeavesOtherBracesAsTheyAre) {
    struct Case {
        std::string text;
        std::string name;
        std::string filled;
        bool hasFields;
        std::string unknown;
    };
    // {name} keeps the name as given, spaces included, and {first} takes its first word. A braced
    // single word such as {nmae}, {Name} or {x_1} is reported as unknown. Braces holding nothing,
    // spaces or only digits stay as plain text.
    const Case cases[] = {
        {"Hello", "Ann Lee", "Hello", false, ""},
        {"Hi {name}!", "Ann Lee", "Hi Ann Lee!", true, ""},
        {"Hi {first}, {first}", "Ann Lee", "Hi Ann, Ann", true, ""},
        {"{name}{first}", "  Bob  Ray", "  Bob  RayBob", true, ""},
        {"Hi {name}", "", "Hi ", true, ""},
        {"{first}.", "Cher", "Cher.", true, ""},
        // Braces that are no field stay plain text.
        {"{", "Ann", "{", false, ""},
        {"}", "Ann", "}", false, ""},
        {"{{", "Ann", "{{", false, ""},
        {"{}", "Ann", "{}", false, ""},
        {"{ name }", "Ann", "{ name }", false, ""},
        {"{name", "Ann", "{name", false, ""},
        {"{1}", "Ann", "{1}", false, ""},
        {"a{b c}d", "Ann", "a{b c}d", false, ""},
        {"{{name}}", "Ann", "{Ann}", true, ""},
        {"{name}}", "Ann", "Ann}", true, ""},
        // A name holding a field is not filled in again.
        {"{name}", "{first}", "{first}", true, ""},
        // A word in braces that is no field is an error, the first one named.
        {"Hi {nmae}", "Ann", "Hi {nmae}", false, "{nmae}"},
        {"{Name} {name} {x_1} {y}", "Ann", "{Name} Ann {x_1} {y}", true, "{Name}"},
        {"{first_name}", "Ann", "{first_name}", false, "{first_name}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.name);
        // One parse is checked four ways: the filled text, its length, whether fields exist, and
        // the first unknown field.
        const PersonalText text(c.text);
        EXPECT_EQ(text.Fill(c.name), c.filled);
        // FilledLength must equal the size of what Fill returns, so the counting needs no actual
        // fill.
        EXPECT_EQ(text.FilledLength(c.name), c.filled.size());
        EXPECT_EQ(text.HasFields(), c.hasFields);
        EXPECT_EQ(text.UnknownField(), c.unknown);
    }
}

TEST(PersonalText, FirstWordSkipsLeadingBlanksAndStopsAtTheNext) {
    EXPECT_EQ(FirstWord("Ann Lee"), "Ann");
    EXPECT_EQ(FirstWord("  Bob\tRay"), "Bob");
    EXPECT_EQ(FirstWord("Cher"), "Cher");
    EXPECT_EQ(FirstWord("   "), "");
    EXPECT_EQ(FirstWord(""), "");
    // A number standing in for a name has no blank, so it comes back whole.
    EXPECT_EQ(FirstWord("447700900123"), "447700900123");
}

TEST(PersonalText, LongestAndTooLongGoByTheFilledInLength) {
    const PersonalText text("Dear {name}, {first}");
    const std::vector<std::string> names = {"Al", "Bartholomew Smith", "Bo", "Maximilian Ohm",
                                            "Bartholomew Smith"};
    // The longest name gives 35 filled characters, against 31 for the next longest.
    const LongestFill longest = LongestFilled(text, names);
    EXPECT_EQ(longest.index, 1u);  // the first of two equally long
    EXPECT_EQ(longest.length, std::string("Dear Bartholomew Smith, Bartholomew").size());

    const std::size_t limit = std::string("Dear Maximilian Ohm, Maximilian").size();
    // The limit is the second-longest filled length, 31. Only names whose filled text exceeds it
    // are returned, and duplicates are listed twice.
    EXPECT_EQ(TooLongFor(text, names, limit),
              (std::vector<std::string>{"Bartholomew Smith", "Bartholomew Smith"}));
    // A limit equal to the longest filled length is not exceeded, so the test is strictly
    // greater-than.
    EXPECT_TRUE(TooLongFor(text, names, longest.length).empty());

    // Without names the text is filled in for a typed number: empty fields.
    EXPECT_EQ(LongestFilled(text, {}).length, std::string("Dear , ").size());
}

TEST(MessageCounterView, NamesTheLongestOnlyWhenTheTextHasFields) {
    // 170 characters make 'Hi ' plus the name 173, beyond one part's 160.
    const std::string longName(170, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::string counter;
        std::string note;
    };
    // The counter shows the filled length over the limit: 160 for one message, and 268 with a
    // message count once more is needed. An unknown field replaces the counter, and a 40-letter
    // one is cut to 28 letters and '...'.
    const Case cases[] = {
        {"Hello", {"Ann", "Bartholomew"}, "5/160", ""},
        {"{ plain }", {"Ann"}, "9/160", ""},
        {"Hi {first}", {"Ann", "Bartholomew Bee", "Bo"}, "14/160", "longest: Bartholomew Bee"},
        {"Hi {name}", {"Ann", longName}, "173/268 : 2 messages", "longest: " + longName},
        {"Hi {name}", {}, "3/160", "fields empty for a typed number"},
        {"Hi {nmae}", {"Ann"}, "Unknown field {nmae}", ""},
        {"{" + std::string(40, 'a') + "}",
         {},
         "Unknown field {" + std::string(28, 'a') + "...}",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CounterView view = MessageCounterView(c.text, c.names);
        EXPECT_EQ(view.counter, c.counter);
        EXPECT_EQ(view.note, c.note);
    }
}

TEST(PersonalText, BoxTextsNameTheFieldAndTheRecipients) {
    // The box names the unknown field and then both valid ones.
    EXPECT_EQ(UnknownFieldText("{nmae}"),
              "Unknown field {nmae} in the message. The fields are {name} and {first}.");
    EXPECT_EQ(TooLongText({"Bartholomew"}),
              "With the names filled in, the message is too long for Bartholomew. Nothing was "
              "sent.");
    // With twelve names, the box lists the first ten and counts the other two as '2 more'.
    std::vector<std::string> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back("N" + std::to_string(i));
    EXPECT_EQ(TooLongText(many),
              "With the names filled in, the message is too long for 12 recipients: N1, N2, N3, "
              "N4, N5, N6, N7, N8, N9, N10 and 2 more. Nothing was sent.");
}

TEST(SendFigures, CountPartsOfEachMessageAsItGoesOut) {
    // 'Dear ' plus a 160-character name runs past one part, so that recipient needs two.
    const std::string name160(160, 'n');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        std::string suffix;
        SendFigures figures;
        std::string partsText;
    };
    // The expected figures are recipients, fewest parts, most parts and total parts. In the second
    // case, 155 characters plus the 6-character suffix make 161, so two recipients take two parts
    // each, 4 in all. In the third, 80 + 1 + 79 = 160 fits one part.
    const Case cases[] = {
        {"plain, one part", "Hello", {"A", "B", "C"}, "", {3, 1, 1, 3}, "1"},
        {"the signature tips it over",
         std::string(155, 'x'),
         {"A", "B"},
         " <Ann>",
         {2, 2, 2, 4},
         "2"},
        {"line breaks count as one space",
         std::string(80, 'x') + "\r\n" + std::string(79, 'x'),
         {"A"},
         "",
         {1, 1, 1, 1},
         "1"},
        {"filled in per recipient",
         "Dear {name}",
         {"Al", name160, "Bo"},
         "",
         {3, 1, 2, 4},
         "1 to 2"},
        {"a typed number", "Hi {name}", {""}, "", {1, 1, 1, 1}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SendFigures figures = FiguresOf(c.text, c.names, c.suffix);
        EXPECT_EQ(figures.Recipients, c.figures.Recipients);
        EXPECT_EQ(figures.FewestParts, c.figures.FewestParts);
        EXPECT_EQ(figures.MostParts, c.figures.MostParts);
        EXPECT_EQ(figures.TotalParts, c.figures.TotalParts);
        // The parts text becomes a range such as '1 to 2' when the fewest and most parts differ.
        EXPECT_EQ(PartsPerMessageText(figures), c.partsText);
    }
}

TEST(SendFigures, AsksOnlyAboveTheThresholdAndNeverAtZero) {
    // The question is asked only when the count is strictly above the threshold, and a threshold
    // of 0 turns it off.
    EXPECT_FALSE(NeedsConfirmation(20, 20));
    EXPECT_TRUE(NeedsConfirmation(21, 20));
    EXPECT_FALSE(NeedsConfirmation(100000, 0));
    EXPECT_FALSE(NeedsConfirmation(1, 1));
    EXPECT_TRUE(NeedsConfirmation(2, 1));
    EXPECT_EQ(CreditText(std::string("100")), "100");
    EXPECT_EQ(CreditText(std::nullopt), "credit unknown");
}

}  // namespace
}  // namespace corvane
