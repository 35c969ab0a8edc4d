/*
 * Checks the program's Windows-1252 conversions between byte strings and QString. ToQString turns
 * each byte into one character, and FromQString turns characters back into bytes, writing "?" for
 * any character that has no Windows-1252 byte. Windows1252Text and IsWindows1252Text tell what a
 * Windows-1252 text keeps of a QString. Qt's own windows-1252 decoder is the reference for the
 * defined bytes, and tables of cases cover the undefined bytes, surrogates, NUL and empty input.
 */
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "platform/win1252.h"

namespace corvane {
namespace {

// The loop starts at 1, so NUL is left to EmptyAndNulBytes, and each defined byte must decode as
// Qt decodes it and encode back to the same single byte.
TEST(Win1252, AgreesWithTheSystemsCodecOnEveryDefinedByte) {
    QStringDecoder decoder("windows-1252");
    ASSERT_TRUE(decoder.isValid());
    for (int code = 1; code < 256; ++code) {
        if (code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D)
            continue;  // undefined in Windows-1252; covered below
        const std::string byte(1, static_cast<char>(code));
        const QString expected = decoder.decode(QByteArray::fromStdString(byte));
        EXPECT_EQ(ToQString(byte), expected) << "byte " << code;
        EXPECT_EQ(FromQString(expected), byte) << "byte " << code;
    }
}

// The bytes Qt's codec leaves undefined are expected to become the character with the same code,
// so every byte, defined or not, has a character of its own.
TEST(Win1252, MapsBytesToTheirCharacters) {
    struct Case {
        std::string bytes;
        char16_t expected;
    };
    const Case cases[] = {
        {"A", u'A'},         {"\x80", u'\u20AC'}, {"\xA3", u'\u00A3'}, {"\x9F", u'\u0178'},
        {"\x85", u'\u2026'}, {"\x81", u'\u0081'}, {"\x8D", u'\u008D'}, {"\x8F", u'\u008F'},
        {"\x90", u'\u0090'}, {"\x9D", u'\u009D'}, {"\xFF", u'\u00FF'}, {"\x7F", u'\u007F'},
    };
    for (const Case& c : cases) {
        const QString text = ToQString(c.bytes);
        ASSERT_EQ(text.size(), 1) << "byte " << int(static_cast<unsigned char>(c.bytes[0]));
        EXPECT_EQ(text[0].unicode(), c.expected)
            << "byte " << int(static_cast<unsigned char>(c.bytes[0]));
    }
}

// 255 bytes must give 255 characters, so no byte is dropped or merged, and encoding them must give
// back exactly the same bytes.
TEST(Win1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int code = 1; code < 256; ++code)
        all.push_back(static_cast<char>(code));
    const QString text = ToQString(all);
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(FromQString(text), all);
}

TEST(Win1252, PoundAndEuroRoundTrip) {
    const QString text = QString::fromUtf8(
        "\xC2\xA3"
        "5 or \xE2\x82\xAC"
        "6");
    EXPECT_EQ(FromQString(text),
              "\xA3"
              "5 or \x80"
              "6");
    EXPECT_EQ(ToQString("\xA3"
                        "5 or \x80"
                        "6"),
              text);
}

// A surrogate pair counts as one character and becomes one "?", and a lone surrogate also becomes
// one.
TEST(Win1252, CharacterWithoutAWindows1252FormBecomesQuestionMark) {
    struct Case {
        QString text;
        std::string expected;
    };
    const Case cases[] = {
        {QString::fromUtf8("a\xC4\x81z"), "a?z"},                              // U+0101
        {QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\xAD\xC2\xA3"), "\x80?\xA3"},  // U+4E2D
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},                      // one emoji, one "?"
        {QString(QChar(0xD800)) + "q", "?q"},                                  // a lone surrogate
        {QString(QChar(0x001A)) + QString::fromUtf8("\xC4\x81"), "\x1A?"},     // real SUB kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromQString(c.text), c.expected) << c.text.toStdString();
    }
}

// Besides the expected text, each case ties Windows1252Text to a round trip through bytes, and
// IsWindows1252Text must be true exactly when that round trip leaves the text unchanged.
TEST(Win1252, TextAsAWindows1252ControlHoldsIt) {
    struct Case {
        QString text;
        QString held;
    };
    const Case cases[] = {
        {QString::fromUtf8("caf\u00e9 \u20ac5 \u00a33 ?"),
         QString::fromUtf8("caf\u00e9 \u20ac5 \u00a33 ?")},
        {QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442"), "??????"},
        {QString::fromUtf8("a\U0001F600b"), "a?b"},  // a surrogate pair, one "?"
        {QString(QChar(0xDC00)) + "z", "?z"},        // a lone surrogate
        {QString(QChar(0x0081)) + "\t\n", QString(QChar(0x0081)) + "\t\n"},  // kept as bytes are
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252Text(c.text), c.held) << c.text.toStdString();
        EXPECT_EQ(IsWindows1252Text(c.text), c.held == c.text) << c.text.toStdString();
        EXPECT_EQ(Windows1252Text(c.text), ToQString(FromQString(c.text)));
    }
}

TEST(Win1252, EmptyAndNulBytes) {
    EXPECT_TRUE(ToQString("").isEmpty());
    EXPECT_EQ(FromQString(QString()), "");
    // The length 3 is given explicitly because building the string from the literal alone would
    // stop at the NUL.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(FromQString(ToQString(withNul)), withNul);
}

}  // namespace
}  // namespace corvane
