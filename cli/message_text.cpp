/*
 * Turns a message given as UTF-8 into the Windows-1252 text a send uses, together with the reasons
 * it cannot go. CheckMessageText returns at the first check that fails: text that is not UTF-8,
 * characters with no Windows-1252 form, or empty text. So Problems never holds more than one
 * entry, and Text is set only once the encoding checks pass. The length check runs last and still
 * returns the text beside its problem. MessageCharacters and MessageParts turn checked text into
 * the counts of characters and of SMS parts.
 */
#include "cli/message_text.h"

#include <QString>
#include <set>

#include "messaging/editor_rules.h"
#include "platform/ascii_text.h"
#include "platform/win1252.h"
#include "settings/settings_store.h"

namespace corvane::cli {

namespace {

// How many characters a message of refusals names before it says how many more.
constexpr std::size_t kNamedCharacters = 10;

// Control characters (below 0x20, and DEL) are named by code alone, such as U+0009 for a tab, so
// that they do not break the problem line. Others show as '✓' (U+2713).
std::string Named(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    if (character < 0x20 || character == 0x7F)
        return code;
    return "'" + QString::fromUcs4(&character, 1).toStdString() + "' (" + code + ")";
}

}  // namespace

CheckedText CheckMessageText(const QByteArray& utf8, bool replaceUnencodable,
                             const std::string& signatureSuffix) {
    CheckedText checked;
    const QString text = QString::fromUtf8(utf8);
    // Bytes that are no UTF-8 come back changed (as U+FFFD).
    if (text.toUtf8() != utf8) {
        checked.Problems.push_back(
            "the message is not UTF-8 text (the character set of this system's locale)");
        return checked;
    }
    // Characters with no Windows-1252 form, and NUL, which no line can carry.
    std::vector<char32_t> refused;
    std::set<char32_t> seen;
    const std::u32string characters = text.toStdU32String();
    for (const char32_t c : characters) {
        // NUL and the surrogate range count as not carried. The seen set records each refused
        // character once, in the order it first appears.
        const bool carried =
            c != 0 && IsWindows1252Text(QString::fromUcs4(&c, 1)) && !(c >= 0xD800 && c < 0xE000);
        if (!carried && seen.insert(c).second)
            refused.push_back(c);
    }
    // With replaceUnencodable set, refused characters pass this point. Any NUL byte left after the
    // conversion below becomes '?'.
    if (!refused.empty() && !replaceUnencodable) {
        std::string names;
        for (std::size_t i = 0; i < refused.size() && i < kNamedCharacters; ++i)
            names += (i > 0 ? ", " : "") + Named(refused[i]);
        // For example, 13 distinct refused characters name the first 10 and add " and 3 more".
        if (refused.size() > kNamedCharacters)
            names += " and " + std::to_string(refused.size() - kNamedCharacters) + " more";
        checked.Problems.push_back("the message holds characters an SMS cannot carry: " + names +
                                   " (--replace sends each as \"?\")");
        return checked;
    }
    checked.Text = FromQString(text);
    for (char& byte : checked.Text) {
        if (byte == '\0')
            byte = '?';
    }
    if (checked.Text.empty()) {
        checked.Problems.push_back("the message is empty");
        return checked;
    }
    // The text is counted without a signature ({}), so the signature enters only through the limit
    // MemoLimit gives for it.
    const std::size_t length = MessageCharacters(checked.Text, {});
    const auto limit = static_cast<std::size_t>(MemoLimit(signatureSuffix));
    if (length > limit) {
        std::string problem = "the message is too long: " + std::to_string(length) +
                              " characters, at most " + std::to_string(limit) + " fit";
        if (!signatureSuffix.empty())
            problem += " beside the signature (--no-signature leaves it off)";
        checked.Problems.push_back(problem);
    }
    return checked;
}

std::size_t MessageCharacters(const std::string& text, const std::string& signatureSuffix) {
    return ReplaceLineBreaks(text).size() + signatureSuffix.size();
}

// Examples: 160 characters give 1 part; 161 give (161+133)/134 = 2; 268 give 2; 269 give
// (269+133)/134 = 3.
std::size_t MessageParts(std::size_t characters) {
    if (characters <= kSingleMessageLength)
        return 1;
    return (characters + kPartLength - 1) / kPartLength;
}

// Only one break is removed: "hi\n\n" becomes "hi\n". A lone "\r" at the end stays.
QByteArray WithoutTrailingLineBreak(QByteArray input) {
    if (input.endsWith("\r\n"))
        input.chop(2);
    else if (input.endsWith('\n'))
        input.chop(1);
    return input;
}

}  // namespace corvane::cli
