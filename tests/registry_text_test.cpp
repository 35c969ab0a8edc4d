/*
 * Checks that FormatRegistryText and ParseRegistryText turn a RegistryDocument into export-style
 * text and back. Small builders and two deep comparers let the tests compare a parsed document
 * with one built in code, key by key and value by value, in order. The cases cover the exact
 * written layout, strings with quotes, backslashes, line breaks and zero bytes, integers and bytes
 * at their limits, and hand-edited files with comments, CRLF endings and broken lines. They also
 * cover case-blind lookups, value removal on short and indexed lists, a UTF-16 Windows export, and
 * random damage that must still read back to the same values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/registry_text.h"

namespace corvane {
namespace {

// The braces fill RegistryValue in member order: name, type, data, then number. So text goes into
// data and the number is left at zero.
RegistryValue Text(std::string name, std::string text) {
    return {std::move(name), RegistryType::String, std::move(text), 0};
}
// Integer values keep data empty and carry their content only in number.
RegistryValue Number(std::string name, std::uint32_t number) {
    return {std::move(name), RegistryType::Integer, {}, number};
}
// Bytes reuse the string data member, so the bytes may be any value, including zero.
RegistryValue Bytes(std::string name, std::string bytes) {
    return {std::move(name), RegistryType::Binary, std::move(bytes), 0};
}

constexpr const char* kSettings = "HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings";
constexpr const char* kWindow = "HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\WINDOW";

// The dword fields are the sample's numbers in eight lowercase hex digits: 0a94 is 2708, 6f is
// 111, 1d5 is 469 and 22e is 558. Binary data is written as comma-separated two-digit hex pairs.
const char* const kSampleText =
    "REGEDIT4\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\n"
    "\"DBName\"=\"/home/ann/.local/share/Corvane/Data\"\n"
    "\"ServerIPAddress\"=\"127.0.0.1\"\n"
    "\"ServerIPPort\"=dword:00000a94\n"
    "\"ServerLoginName\"=\"ann\"\n"
    "\"ServerPassword\"=hex:35,1f,c2,07\n"
    "\"DefaultCountryCode\"=\"44\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\WINDOW]\n"
    "\"Top\"=dword:0000006f\n"
    "\"Left\"=dword:000000e1\n"
    "\"Width\"=dword:000001d5\n"
    "\"Height\"=dword:0000022e\n";

// The keys and values are added in the same order as they appear in kSampleText, because the
// comparison and the exact-text test both depend on order.
RegistryDocument SampleDocument() {
    RegistryDocument document;
    RegistryKey& settings = document.AddKey(kSettings);
    settings.SetValue(Text("DBName", "/home/ann/.local/share/Corvane/Data"));
    settings.SetValue(Text("ServerIPAddress", "127.0.0.1"));
    settings.SetValue(Number("ServerIPPort", 2708));
    settings.SetValue(Text("ServerLoginName", "ann"));
    settings.SetValue(Bytes("ServerPassword", "\x35\x1f\xc2\x07"));
    settings.SetValue(Text("DefaultCountryCode", "44"));
    RegistryKey& window = document.AddKey(kWindow);
    window.SetValue(Number("Top", 111));
    window.SetValue(Number("Left", 225));
    window.SetValue(Number("Width", 469));
    window.SetValue(Number("Height", 558));
    return document;
}

// Only the member that matches the type is compared. An integer's data and a string's number are
// ignored, so parsers need not clear the unused member.
void ExpectSameValue(const RegistryValue& actual, const RegistryValue& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.type, expected.type) << expected.name;
    if (expected.type == RegistryType::Integer) {
        EXPECT_EQ(actual.number, expected.number) << expected.name;
    } else {
        EXPECT_EQ(actual.data, expected.data) << expected.name;
    }
}

// The ASSERTs on the sizes stop the test before the indexed loops could read past the end of the
// shorter list.
void ExpectSameDocument(const RegistryDocument& actual, const RegistryDocument& expected) {
    ASSERT_EQ(actual.keys.size(), expected.keys.size());
    for (std::size_t k = 0; k < expected.keys.size(); ++k) {
        EXPECT_EQ(actual.keys[k].path, expected.keys[k].path);
        ASSERT_EQ(actual.keys[k].values.size(), expected.keys[k].values.size());
        for (std::size_t v = 0; v < expected.keys[k].values.size(); ++v) {
            ExpectSameValue(actual.keys[k].values[v], expected.keys[k].values[v]);
        }
    }
}

TEST(RegistryText, WritesTheExportFormatLineForLine) {
    EXPECT_EQ(FormatRegistryText(SampleDocument()), kSampleText);
}

TEST(RegistryText, ReadsWhatItWrites) {
    ExpectSameDocument(ParseRegistryText(kSampleText), SampleDocument());
}

TEST(RegistryText, AwkwardStringsSurviveTheRoundTrip) {
    const std::string texts[] = {
        "",
        "say \"hi\"",
        "C:\\Program Files\\",
        "\\\\server\\\"share\"\\",
        "\x80\x9f\xa3\xe9\xff caf\xe9",
        "  padded  ",
        "a=b;c [d] @e",
        "\"",
        "\\",
        "two\r\nlines",
        "lf\nonly",
        std::string("zero\0inside", 11),
    };
    for (const std::string& text : texts) {
        RegistryDocument document;
        document.AddKey(kSettings).SetValue(Text("Signature", text));
        // A second AddKey with the same path must give back the first key, as the single key
        // checked below shows. Empty text uses the name "x" so this value never gets an empty
        // name.
        document.AddKey(kSettings).SetValue(Text(text.empty() ? "x" : "name " + text, "v"));
        const RegistryDocument back = ParseRegistryText(FormatRegistryText(document));
        ASSERT_EQ(back.keys.size(), 1u) << text;
        const RegistryValue* value = back.keys[0].FindValue("Signature");
        ASSERT_NE(value, nullptr) << text;
        EXPECT_EQ(value->type, RegistryType::String);
        // A zero byte ends a registry string, as it does on Windows.
        EXPECT_EQ(value->data, text.substr(0, text.find('\0'))) << text;
        // A name is checked only if the writer would accept it, so names it refuses are not
        // expected to survive.
        if (IsWritableRegistryName("name " + text) && !text.empty()) {
            EXPECT_NE(back.keys[0].FindValue("name " + text), nullptr) << text;
        }
    }
}

TEST(RegistryText, StringWithLineBreakIsWrittenAsWindowsStringBytes) {
    RegistryDocument document;
    document.AddKey(kSettings).SetValue(Text("Signature", "a\nb"));
    // The bytes 61, 0a and 62 are "a", the line feed and "b". The 00 after them is the terminator
    // that a Windows string value stores.
    EXPECT_NE(FormatRegistryText(document).find("\"Signature\"=hex(1):61,0a,62,00\n"),
              std::string::npos);
}

// These cover the lowest and highest dword, the top bit alone (which must not turn negative), an
// empty byte list and the byte values at both ends of each half.
TEST(RegistryText, IntegersAndBytesOverTheirWholeRange) {
    RegistryDocument document;
    RegistryKey& key = document.AddKey(kSettings);
    key.SetValue(Number("zero", 0));
    key.SetValue(Number("max", 0xffffffffu));
    key.SetValue(Number("high", 0x80000000u));
    key.SetValue(Bytes("empty", ""));
    key.SetValue(Bytes("all", std::string("\x00\x01\x7f\x80\xfe\xff", 6)));
    const std::string text = FormatRegistryText(document);
    EXPECT_NE(text.find("\"max\"=dword:ffffffff\n"), std::string::npos);
    EXPECT_NE(text.find("\"empty\"=hex:\n"), std::string::npos);
    EXPECT_NE(text.find("\"all\"=hex:00,01,7f,80,fe,ff\n"), std::string::npos);
    ExpectSameDocument(ParseRegistryText(text), document);
}

// The orphan value comes before any key, and the other dropped lines are malformed or sit under a
// broken or deleting header. All of these must be skipped without losing the valid lines around
// them. The last line has no line ending.
TEST(RegistryText, HandWrittenFileWithCommentsCrLfAndGarbage) {
    const std::string text =
        "REGEDIT4\r\n"
        "\r\n"
        "; settings carried over by hand\r\n"
        "\"Orphan\"=\"before any key\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\r\n"
        "  \"ServerIPAddress\" = \"sms.example.net\"  \r\n"
        "\"Broken\"=\"no closing quote\r\n"
        "\"BadNumber\"=dword:xyz\r\n"
        "\"TooLong\"=dword:123456789\r\n"
        "\"BadBytes\"=hex:01,zz\r\n"
        "\"Trailing\"=\"text\" junk\r\n"
        "\"Deleted\"=-\r\n"
        "just some garbage\r\n"
        "\"ServerIPPort\"=DWORD:00000A94\r\n"
        "@=\"default\"\r\n"
        "[unterminated header\r\n"
        "\"Lost\"=\"under a broken header\"\r\n"
        "[-HKEY_CURRENT_USER\\Removed]\r\n"
        "\"AlsoLost\"=dword:00000001\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\software\\corvane\\smsclient\\settings]\n"
        "\"Signature\"=\"Ann\"\n"
        "\"ServerIPPort\"=dword:00000b00";
    const RegistryDocument document = ParseRegistryText(text);
    ASSERT_EQ(document.keys.size(), 1u);
    const RegistryKey& key = document.keys[0];
    // The second header differs from the first only in case, so it merges into the first key and
    // keeps the first spelling.
    EXPECT_EQ(key.path, kSettings);
    ASSERT_EQ(key.values.size(), 4u);
    ExpectSameValue(key.values[0], Text("ServerIPAddress", "sms.example.net"));
    // The repeated name replaces the value where it first appeared, at index 1, and is not moved
    // to the end.
    ExpectSameValue(key.values[1], Number("ServerIPPort", 0xb00));  // the later line wins
    // "@" stands for the key's default value, which is stored under an empty name.
    ExpectSameValue(key.values[2], Text("", "default"));
    ExpectSameValue(key.values[3], Text("Signature", "Ann"));
}

TEST(RegistryText, NamesAreMatchedWithoutRegardToCase) {
    RegistryDocument document = ParseRegistryText(kSampleText);
    ASSERT_NE(document.FindKey("hkey_current_user\\SOFTWARE\\corvane\\smsclient\\window"), nullptr);
    EXPECT_NE(document.keys[0].FindValue("serveripport"), nullptr);
    EXPECT_EQ(document.keys[0].FindValue("ServerIPPort2"), nullptr);
}

// Removing values from a short list and a long (indexed) one: the rest are
// still found at their new places, and values added afterwards too.
TEST(RegistryText, RemovedValuesAreGoneAndTheRestStillFound) {
    // With 3 values, lookups scan the short list. With 40, the indexed path is used and must be
    // kept correct after removals and additions.
    for (const int count : {3, 40}) {
        SCOPED_TRACE(count);
        RegistryKey key;
        for (int i = 0; i < count; ++i)
            key.SetValue(Number("V" + std::to_string(i), std::uint32_t(i)));
        ASSERT_NE(key.FindValue("v0"), nullptr);  // builds the index of a long list
        EXPECT_TRUE(key.RemoveValue("v1"));
        // Removal ignores case like lookup does, so "V1" is already gone once "v1" has been
        // removed.
        EXPECT_FALSE(key.RemoveValue("V1"));
        EXPECT_FALSE(key.RemoveValue("Missing"));
        key.SetValue(Number("Added", 1000));
        EXPECT_EQ(key.FindValue("V1"), nullptr);
        for (int i = 0; i < count; ++i) {
            if (i == 1)
                continue;
            const RegistryValue* value = key.FindValue("V" + std::to_string(i));
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(value->number, std::uint32_t(i));
        }
        ASSERT_NE(key.FindValue("added"), nullptr);
        EXPECT_EQ(key.FindValue("added")->number, 1000u);
        // One value removed and one added leaves the count unchanged.
        EXPECT_EQ(key.values.size(), std::size_t(count));
    }
}

// A Windows export: UTF-16 with a byte order mark, strings of hex(2) in UTF-16,
// long hex values wrapped over lines, and types the program never reads.
TEST(RegistryText, ReadsAUnicodeWindowsExport) {
    const std::u16string lines =
        u"Windows Registry Editor Version 5.00\r\n"
        u"\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Corvane\\SMSClient\\Settings]\r\n"
        u"\"Signature\"=\"Zo\u00eb \u20ac \u4e2d\"\r\n"
        u"\"DBName\"=hex(2):2f,00,e9,00,\\\r\n"
        u"  00,00\r\n"
        u"\"ServerPassword\"=hex:35,1f,\\\r\n"
        u"  c2,07\r\n"
        u"\"ServerIPPort\"=hex(4):94,0a,00,00\r\n"
        u"\"Multi\"=hex(7):61,00,00,00,00,00\r\n";
    // FF FE is the little-endian byte order mark. Each UTF-16 unit is then written low byte first.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : lines) {
        bytes.push_back(static_cast<char>(unit & 0xff));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    const RegistryDocument document = ParseRegistryText(bytes);
    ASSERT_EQ(document.keys.size(), 1u);
    const RegistryKey& key = document.keys[0];
    ASSERT_EQ(key.values.size(), 5u);
    // ë and € have Windows-1252 codes (0xeb and 0x80), but 中 has none and becomes "?".
    ExpectSameValue(key.values[0], Text("Signature", "Zo\xeb \x80 ?"));
    // The hex(2) bytes are UTF-16 for "/é" followed by a 00,00 terminator, which is dropped. The
    // trailing backslash joins the next line onto this value.
    ExpectSameValue(key.values[1], Text("DBName", "/\xe9"));
    ExpectSameValue(key.values[2], Bytes("ServerPassword", "\x35\x1f\xc2\x07"));
    // hex(4) is a little-endian dword: 94,0a,00,00 gives 0x0a94, which is 2708.
    ExpectSameValue(key.values[3], Number("ServerIPPort", 2708));
    EXPECT_EQ(key.values[4].type, RegistryType::Other);
    // A value of a type the program does not use is written back as it came.
    EXPECT_NE(FormatRegistryText(document).find("\"Multi\"=hex(7):61,00,00,00,00,00\n"),
              std::string::npos);
}

TEST(RegistryText, DamagedTextNeverBreaksTheReader) {
    // A fixed seed makes every round repeat the same damage, so a failure can be reproduced.
    std::mt19937 random(2708);
    const std::string sample = kSampleText;
    for (int round = 0; round < 2000; ++round) {
        std::string text = sample;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            // The text is never empty here because of the guard below, so the modulo never divides
            // by zero.
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + random() % 20);
                    break;
                default:
                    // The literal holds ten characters before its own terminator, so an index from
                    // 0 to 9 can also insert an embedded zero byte.
                    text.insert(at, 1, "\\\"[]=,:\r\n\0"[random() % 10]);
                    break;
            }
            // If an erase empties the text, one character is put back to keep the next pick of a
            // position valid.
            if (text.empty())
                text.push_back('[');
        }
        // Random damage need not reproduce the sample, so the test only requires that parsing
        // never fails and that what it reads comes back the same after one write and read.
        const RegistryDocument document = ParseRegistryText(text);
        // Whatever was read is written and read again to the same values.
        ExpectSameDocument(ParseRegistryText(FormatRegistryText(document)), document);
    }
}

}  // namespace
}  // namespace corvane
