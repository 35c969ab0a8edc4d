/*
 * Reads and writes the per-user registry file as registry export text. ParseRegistryFile first
 * turns a UTF-16LE or UTF-8 file marked by a byte-order mark into Windows-1252. It then splits the
 * text into lines, checks the header, and builds a RegistryDocument through AddKey and SetValue,
 * clearing `complete` for each line it cannot read. FormatRegistryText writes a document back as
 * REGEDIT4 and reproduces Other values exactly as they were read. Look-ups by key path or value
 * name go through a RegistryNameIndex that ignores ASCII case; any code that removes list items
 * must call Forget so that stale positions are not used.
 */
#include "platform/registry_text.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/ascii_text.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

constexpr std::string_view kRegedit4 = "REGEDIT4";
constexpr std::string_view kRegedit5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kWhitespace = " \t";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// An all-blank line yields an empty view here, because substr(npos) would throw.
std::string_view TrimLeft(std::string_view text) {
    const auto start = text.find_first_not_of(kWhitespace);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Returns -1 for any other character, which makes ParseHexNumber reject the whole number; A to F
// are folded to lower case first, so either case is accepted.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads 1 to `maxDigits` hex digits making up the whole of `text`.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text, std::size_t maxDigits) {
    // The digit limit keeps the result inside 32 bits: 8 digits reach at most 0xFFFFFFFF, so
    // "0000000a" gives 10 without overflow, and byte lists pass 2 so each byte stays at or below
    // 0xff.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A Unicode export is brought into Windows-1252, as all the program's text is.
std::string DecodeFileText(std::string_view text) {
    // Only a leading byte-order mark picks a decoder, and the mark itself is dropped; text without
    // one is taken byte for byte as Windows-1252.
    if (text.starts_with("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return FromQString(decoder(QByteArrayView(text.substr(2))));
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        return FromQString(decoder(QByteArrayView(text.substr(3))));
    }
    return std::string(text);
}

// A final '\n' adds no empty line because the loop stops once the text is used up, and a trailing
// '\r' is dropped, so "a\r\nb\n" gives {"a", "b"}; empty text gives no lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Reads a quoted text starting at text[pos] == '"'; `pos` ends after the closing quote.
// Only \\ and \" are escapes; any other backslash stands for itself.
std::optional<std::string> ParseQuoted(std::string_view text, std::size_t& pos) {
    // With no closing quote the result is nothing and `pos` is left unchanged; "a\\b\"c" gives
    // a\b"c, while "C:\dir" keeps its single backslash.
    std::string out;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out.push_back(text[++i]);
        } else {
            out.push_back(c);
        }
    }
    return std::nullopt;
}

// Blank input is a valid empty list, as in "hex:"; a trailing or doubled comma leaves an empty
// item, which ParseHexNumber rejects, so "01," fails.
std::optional<std::string> ParseByteList(std::string_view list) {
    std::string bytes;
    list = TrimBlanks(list);
    if (list.empty())
        return bytes;
    while (true) {
        const auto comma = list.find(',');
        const auto byte = ParseHexNumber(TrimBlanks(list.substr(0, comma)), 2);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
        if (comma == std::string_view::npos)
            return bytes;
        list.remove_prefix(comma + 1);
    }
}

// The text of a hex(1) or hex(2) string: 8-bit in REGEDIT4, UTF-16 in Version 5
// exports; either ends at its terminating zero.
std::string StringFromHexBytes(const std::string& bytes, bool utf16) {
    // Without a zero byte, find returns npos and the whole string is kept.
    if (!utf16)
        return bytes.substr(0, bytes.find('\0'));
    std::u16string units;
    // Units are read little-endian, and an odd last byte is ignored: 41,00,42,00,00,00 gives "AB".
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return FromQString(QString::fromStdU16String(units));
}

// Reads the part after "=" into `value`; false when it cannot be read or is a deletion.
bool ParseValueData(std::string_view data, bool utf16Strings, RegistryValue& value) {
    // The forms are tried in order (quoted, dword:, hex:, hex(n):), and anything else fails. That
    // includes a deletion "-", which the caller tells apart.
    data = TrimBlanks(data);
    if (data.starts_with('"')) {
        std::size_t pos = 0;
        auto text = ParseQuoted(data, pos);
        if (!text || !TrimBlanks(data.substr(pos)).empty())
            return false;
        value.type = RegistryType::String;
        value.data = text->substr(0, text->find('\0'));  // a zero byte ends a string
        return true;
    }
    if (StartsWithIgnoringCase(data, "dword:")) {
        const auto number = ParseHexNumber(TrimBlanks(data.substr(6)), 8);
        if (!number)
            return false;
        value.type = RegistryType::Integer;
        value.number = *number;
        return true;
    }
    if (StartsWithIgnoringCase(data, "hex:")) {
        auto bytes = ParseByteList(data.substr(4));
        if (!bytes)
            return false;
        value.type = RegistryType::Binary;
        value.data = std::move(*bytes);
        return true;
    }
    if (StartsWithIgnoringCase(data, "hex(")) {
        const auto close = data.find("):");
        if (close == std::string_view::npos)
            return false;
        const auto kind = ParseHexNumber(data.substr(4, close - 4), 8);
        auto bytes = ParseByteList(data.substr(close + 2));
        if (!kind || !bytes)
            return false;
        // Kind 4 counts as an Integer only with exactly four bytes; otherwise it falls through to
        // Other, like any unknown kind such as hex(b) = 11.
        if (*kind == 1 || *kind == 2) {
            value.type = RegistryType::String;
            value.data = StringFromHexBytes(*bytes, utf16Strings);
        } else if (*kind == 3) {
            value.type = RegistryType::Binary;
            value.data = std::move(*bytes);
        } else if (*kind == 4 && bytes->size() == 4) {
            value.type = RegistryType::Integer;
            value.number = 0;
            // Builds the number little-endian: 0a,00,00,00 gives 10.
            for (int i = 3; i >= 0; --i) {
                value.number = value.number << 8 | static_cast<unsigned char>((*bytes)[i]);
            }
        } else {
            // The whole text after "=" is kept, so the formatter writes it back unchanged.
            value.type = RegistryType::Other;
            value.data = std::string(data);
        }
        return true;
    }
    return false;
}

// Reads the value name at the start of a value line; `pos` ends after the "=".
std::optional<std::string> ParseValueName(std::string_view line, std::size_t& pos) {
    std::string name;
    // "@" names the key's default value and leaves the name empty.
    if (line.starts_with('@')) {
        pos = 1;
    } else {
        pos = 0;
        auto quoted = ParseQuoted(line, pos);
        if (!quoted)
            return std::nullopt;
        name = std::move(*quoted);
    }
    // Blanks may stand between the name and "=", as in "Name" = "x".
    while (pos < line.size() && kWhitespace.find(line[pos]) != std::string_view::npos)
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    ++pos;
    return name;
}

// Escapes exactly the two characters that ParseQuoted unescapes, so a name or string reads back
// the same.
void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

void AppendByteList(std::string& out, std::string_view bytes) {
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        // Two lower-case hex digits per byte plus the terminator fit in `pair`: 0x0A gives "0a".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += pair;
    }
}

void AppendValueLine(std::string& out, const RegistryValue& value) {
    if (value.name.empty()) {
        out.push_back('@');
    } else {
        AppendQuoted(out, value.name);
    }
    out.push_back('=');
    switch (value.type) {
        case RegistryType::String:
            // "a\nb" is written as hex(1):61,0a,62,00, where the closing zero comes from c_str.
            // Since the header written is REGEDIT4, it is read back as 8-bit text, cut at that
            // zero.
            if (value.data.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
                AppendQuoted(out, value.data);
            } else {
                out += "hex(1):";
                AppendByteList(out, std::string_view(value.data.c_str(), value.data.size() + 1));
            }
            break;
        case RegistryType::Integer: {
            char digits[16];
            // Always 8 digits: 10 gives "dword:0000000a", 15 characters plus the terminator within
            // the 16-byte buffer.
            std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value.number));
            out += digits;
            break;
        }
        case RegistryType::Binary:
            out += "hex:";
            AppendByteList(out, value.data);
            break;
        case RegistryType::Other:
            out += value.data;
            break;
    }
    out.push_back('\n');
}

}  // namespace

bool RegistryNameIndex::SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringCase(a, b);
}

std::size_t RegistryNameIndex::FoldedHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-case bytes.
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

RegistryValue* RegistryKey::FindValue(std::string_view name) {
    // Find returns the list's size when no value matches, which becomes nullptr here.
    const std::size_t at = index_.Find(
        values, name, [](const RegistryValue& value) -> const std::string& { return value.name; });
    return at < values.size() ? &values[at] : nullptr;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
    // The non-const look-up changes only the mutable index, not the values.
    return const_cast<RegistryKey*>(this)->FindValue(name);
}

void RegistryKey::SetValue(RegistryValue value) {
    // The stored name takes the new spelling, for example "name" replacing "Name". The index stays
    // valid, because it matches names without regard to case.
    if (RegistryValue* existing = FindValue(value.name)) {
        *existing = std::move(value);
    } else {
        values.push_back(std::move(value));
        index_.Added(values.back().name, values.size() - 1);
    }
}

bool RegistryKey::RemoveValue(std::string_view name) {
    const RegistryValue* value = FindValue(name);
    if (value == nullptr)
        return false;
    // Erasing shifts every later position, so the index is dropped and rebuilt at the next
    // look-up.
    values.erase(values.begin() + (value - values.data()));
    index_.Forget();
    return true;
}

RegistryKey* RegistryDocument::FindKey(std::string_view path) {
    const std::size_t at = index_.Find(
        keys, path, [](const RegistryKey& key) -> const std::string& { return key.path; });
    return at < keys.size() ? &keys[at] : nullptr;
}

const RegistryKey* RegistryDocument::FindKey(std::string_view path) const {
    return const_cast<RegistryDocument*>(this)->FindKey(path);
}

RegistryKey& RegistryDocument::AddKey(std::string_view path) {
    // A key header that appears twice resolves to the first key, so its values merge.
    if (RegistryKey* existing = FindKey(path))
        return *existing;
    keys.emplace_back();
    keys.back().path = std::string(path);
    index_.Added(path, keys.size() - 1);
    return keys.back();
}

// Drops the `complete` flag and keeps only the document.
RegistryDocument ParseRegistryText(std::string_view fileText) {
    return ParseRegistryFile(fileText).document;
}

RegistryParse ParseRegistryFile(std::string_view fileText) {
    const std::string text = DecodeFileText(fileText);
    const std::vector<std::string_view> lines = SplitLines(text);
    RegistryParse parse;
    RegistryDocument& document = parse.document;
    // Anything but a blank file must begin with one of the two headers.
    bool headed = false;
    RegistryKey* key = nullptr;
    bool utf16Strings = false;
    // The first line that is neither blank nor a comment decides the header, so comments may come
    // before it. Only the Version 5 header makes hex(1) and hex(2) strings read as UTF-16.
    bool seenContent = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(lines[i]);
        if (line.empty() || line.starts_with(';'))
            continue;
        if (!seenContent) {
            seenContent = true;
            headed = line == kRegedit4 || line == kRegedit5;
            utf16Strings = line == kRegedit5;
            if (headed)
                continue;
        }
        // Clearing the current key first means that after a malformed header such as "[]" or
        // "[abc", the values that follow are counted as unread instead of landing in the previous
        // key.
        if (line.starts_with('[')) {
            key = nullptr;
            if (!line.ends_with(']') || line.size() < 3) {
                parse.complete = false;
                continue;
            }
            // A deletion entry ("[-key]") asks for nothing this file can keep.
            if (line[1] != '-')
                key = &document.AddKey(line.substr(1, line.size() - 2));
            continue;
        }
        // A value line needs an open key and must start with a quoted name or "@".
        if (key == nullptr || !(line.starts_with('"') || line.starts_with('@'))) {
            parse.complete = false;
            continue;
        }
        std::size_t pos = 0;
        auto name = ParseValueName(line, pos);
        if (!name) {
            parse.complete = false;
            continue;
        }
        std::string data(TrimLeft(line.substr(pos)));
        // Windows wraps long hex values over lines that end in a backslash.
        while (StartsWithIgnoringCase(data, "hex") && data.ends_with('\\') &&
               i + 1 < lines.size()) {
            // The trailing backslash is removed and the next trimmed line is appended:
            // "hex:01,02,\" followed by "  03" becomes "hex:01,02,03".
            data.pop_back();
            data += TrimBlanks(lines[++i]);
        }
        RegistryValue value;
        value.name = std::move(*name);
        if (ParseValueData(data, utf16Strings, value)) {
            key->SetValue(std::move(value));
        } else if (TrimBlanks(data) != "-") {
            parse.complete = false;  // a value deletion ("name"=-) is no loss
        }
    }
    // A file with content but no header is incomplete, while a blank or comment-only file is
    // complete and empty.
    if (seenContent && !headed)
        parse.complete = false;
    return parse;
}

std::string FormatRegistryText(const RegistryDocument& document) {
    // The REGEDIT4 header is always written, even for a document read from a Version 5 file, so
    // strings are written as 8-bit text.
    std::string out(kRegedit4);
    out.push_back('\n');
    for (const RegistryKey& key : document.keys) {
        // Keys and values are written in the order they are stored, with a blank line before each
        // key header.
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const RegistryValue& value : key.values)
            AppendValueLine(out, value);
    }
    return out;
}

bool IsWritableRegistryName(std::string_view name) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace corvane
