// What the address book keeps of a name, a number and a group name that come
// from an imported file.

#include "contacts/contact_text.h"

#include <gtest/gtest.h>

#include "platform/win1252.h"

namespace corvane {
namespace {

// Characters that Windows-1252 can hold are kept unreplaced. Accented letters outside it fall back
// to their base letter, and ligatures or full-width forms to plain letters. Anything with no close
// letter becomes one '?'; a character beyond 16 bits also gives a single '?'. Combining marks,
// variation selectors and format characters are dropped without a '?'.
TEST(ClosestWindows1252, KeepsWhatItCanAndFindsTheClosestLetterElse) {
    struct Case {
        const char16_t* text;
        std::string expected;  // Windows-1252
        bool replaced;
    };
    const Case cases[] = {
        {u"plain", "plain", false},
        {u"é stays", "\xE9 stays", false},
        {u"€ – “quotes” Šš Žž Œœ Ÿ", "\x80 \x96 \x93quotes\x94 \x8A\x9A \x8E\x9E \x8C\x9C \x9F",
         false},
        {u"Ø ø ß Þ æ", "\xD8 \xF8 \xDF \xDE \xE6", false},
        {u"Łukasz", "Lukasz", true},
        {u"ő ű Ő", "o u O", true},
        {u"Čapek Ștefan Țara", "Capek Stefan Tara", true},
        {u"Đorđe Ħal ı", "Dorde Hal i", true},
        {u"ﬁne Ａ", "fine A", true},  // ligature, full-width letter
        {u"e\u0301", "e", true},      // a combining mark alone is dropped
        {u"Ма", "??", true},          // no closest letter: "?"
        {u"王", "?", true},
        {u"Mum \u2764\uFE0F", "Mum ?", true},     // the variation selector vanishes
        {u"a\U0001F600b", "a?b", true},           // beyond 16 bits: one "?"
        {u"zero\u200Dwidth", "zerowidth", true},  // a format character vanishes
        {u"ẞ", "\xDF", true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // The flag starts opposite to the expected value, so the test proves the function writes
        // it in both directions.
        bool replaced = !c.replaced;
        EXPECT_EQ(ClosestWindows1252(text, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
}

// Blanks, including no-break spaces, are collapsed and trimmed without counting as a conversion,
// but line breaks and tabs count. Names are cut to kContactNameLength. For example, the
// 31-character case is cut to 30, and the trailing space is then trimmed, leaving 29 characters.
TEST(KeptName, OneLineTrimmedWithinThirtyCharacters) {
    struct Case {
        const char16_t* name;
        std::string expected;
        bool converted;
    };
    const Case cases[] = {
        {u"Ann Lee", "Ann Lee", false},
        {u"  Ann   Lee  ", "Ann Lee", false},  // blanks alone change nothing
        {u"Ann\u00A0Lee", "Ann Lee", false},
        {u"Ann\r\nLee", "Ann Lee", true},  // a line break cannot be stored
        {u"Ann\tLee", "Ann Lee", true},
        {u"Ann\u2028Lee", "Ann Lee", true},
        {u"Renée, \"the\" boss",
         "Ren\xE9"
         "e, \"the\" boss",
         false},
        {u"Łukasz", "Lukasz", true},
        {u"Élodie Françoise de la Fontaine-Beaumarché", "\xC9lodie Fran\xE7oise de la Fontain",
         true},
        {u"123456789012345678901234567890", "123456789012345678901234567890", false},
        {u"12345678901234567890123456789 x", "12345678901234567890123456789", true},
        {u"\u0081odd\u009D", "odd", true},  // bytes 1252 leaves undefined
        {u"", "", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        const KeptText kept = KeptName(name);
        EXPECT_EQ(kept.text, c.expected);
        EXPECT_EQ(kept.converted, c.converted);
        EXPECT_LE(kept.text.size(), kContactNameLength);
        // Keeping a kept name again changes nothing.
        const KeptText again = KeptName(ToQString(kept.text));
        EXPECT_EQ(again.text, kept.text);
        EXPECT_FALSE(again.converted);
    }
}

TEST(KeptGroupName, HasNoLengthLimit) {
    const QString longName(60, u'g');
    // A 60-character group name comes through whole.
    EXPECT_EQ(KeptGroupName(longName).text, std::string(60, 'g'));
    EXPECT_FALSE(KeptGroupName(longName).converted);
    // A newline becomes a space and the name is trimmed.
    EXPECT_EQ(KeptGroupName(u" Book\nclub ").text, "Book club");
}

TEST(KeptNumber, AsTheEntryEditorLetsOneBeTyped) {
    struct Case {
        const char16_t* number;
        std::string expected;
        bool converted;
    };
    // Brackets, dots and dashes become single spaces, and "(0)" after a + prefix is dropped. A
    // tel: prefix, label words and phone-context are removed without counting as conversion, but
    // an extension, letters or a comma pause cut the number and do count. Over
    // kContactNumberLength, spaces are given up first. If 21 digits remain even without them, the
    // result is empty and converted. Text with no digits gives an empty, unconverted result.
    const Case cases[] = {
        {u"07700 900123", "07700 900123", false},
        {u"+44 7700 900123", "+44 7700 900123", false},
        {u"  +44 7700 900123  ", "+44 7700 900123", false},
        {u"(0171) 555-1234", "0171 555 1234", false},
        {u"+44 (0)20 7946 0000", "+44 20 7946 0000", false},
        {u"+1.555.010.0199", "+1 555 010 0199", false},
        {u"+46-70-123-45-67", "+46 70 123 45 67", false},
        {u"tel:+46-70-123-45-67", "+46 70 123 45 67", false},
        {u"TEL:+1-555-0100;phone-context=example.com", "+1 555 0100", false},
        {u"tel:+1-555-0100;ext=5", "+1 555 0100", true},
        {u"Tel.: 0123 456", "0123 456", false},  // a label before the number
        {u"mobile 07700900123", "07700900123", false},
        {u"0033 6 11 22 33 44 ext. 12", "0033 6 11 22 33 44", true},
        {u"555 1234 x 89", "555 1234", true},
        {u"0800 FLOWERS", "0800", true},
        {u"12345,678", "12345", true},          // a pause and what follows
        {u"\uFF10\uFF17\uFF17", "077", false},  // full-width digits
        {u"+ 44 7700", "+44 7700", false},
        {u"44+7700", "447700", false},
        {u"1234 5678 9012 3456 7890", "12345678901234567890", false},  // spaces given up
        {u"123456789012345678901", "", true},                          // too long even without them
        {u"n/a", "", false},
        {u"", "", false},
    };
    for (const Case& c : cases) {
        const QString number = QString::fromUtf16(c.number);
        SCOPED_TRACE(number.toStdString());
        const KeptText kept = KeptNumber(number);
        EXPECT_EQ(kept.text, c.expected);
        EXPECT_EQ(kept.converted, c.converted);
        EXPECT_LE(kept.text.size(), kContactNumberLength);
        // Keeping a kept number again must give the same text.
        EXPECT_EQ(KeptNumber(ToQString(kept.text)).text, kept.text);
    }
}

}  // namespace
}  // namespace corvane
