/*
 * Read splits the text into lines and keeps each key line of a section as an Entry, in file order.
 * Find scans the entries in order without regard to case and returns the first match, so a key
 * given twice reads its first value. A section given twice simply adds more entries under the same
 * name. ReadString and ReadInteger both go through Find and fall back to their default when it
 * finds nothing.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/ascii_text.h"

namespace corvane {

namespace {

// A value wholly enclosed in a pair of double or single quotes loses them.
std::string_view Unquote(std::string_view value) {
    // For example, 'x' gives x. A lone " is too short to lose anything, and mismatched quotes such
    // as "x' are kept as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniFile::IniFile(const std::string& path) {
    // Binary mode leaves each CR in place for Read to strip. A file that cannot be opened leaves
    // entries_ empty.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Read(text);
}

IniFile IniFile::FromText(std::string_view text) {
    IniFile ini;
    ini.Read(text);
    return ini;
}

void IniFile::Read(std::string_view text) {
    std::string_view rest = text;
    // Skips the three-byte UTF-8 byte order mark.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);  // saved by an editor as UTF-8
    std::string section;
    bool inSection = false;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline ends the loop once it has been read.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty() || line.starts_with(';'))
            continue;
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // A header without ] turns sections off, so its keys are skipped until the next valid
            // header. Text after ] is ignored, and "[ Main ]" names the section Main.
            inSection = close != std::string_view::npos;
            if (inSection)
                section = TrimBlanks(line.substr(1, close - 1));
            continue;
        }
        const auto equals = line.find('=');
        // Lines before the first section, and lines without '=', are skipped.
        if (!inSection || equals == std::string_view::npos)
            continue;
        // The split is at the first '=', so "Path = a=b" gives the key Path and the value "a=b".
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        if (key.empty())
            continue;
        entries_.push_back(
            {section, std::string(key), std::string(Unquote(TrimBlanks(line.substr(equals + 1))))});
    }
}

const IniFile::Entry* IniFile::Find(const std::string& section, const std::string& key) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return EqualsIgnoringCase(entry.section, section) && EqualsIgnoringCase(entry.key, key);
    });
    return found == entries_.end() ? nullptr : &*found;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const Entry* entry = Find(section, key);
    return entry != nullptr ? entry->value : defaultValue;
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key,
                                  std::int32_t defaultValue) const {
    const Entry* entry = Find(section, key);
    if (entry == nullptr)
        return defaultValue;
    std::string_view digits = entry->value;
    // from_chars takes no '+', so one is stripped; "+-5", or a lone "+", is left to fail. "+42"
    // gives 42 and "-7" gives -7, while "12abc" and an out-of-range "3000000000" both give the
    // default.
    if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-')
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return defaultValue;
    return value;
}

std::string IniPathForProgram(const std::string& programPath) {
    if (programPath.empty())
        return {};
    // rfind gives npos when there is no slash, and adding 1 wraps it to 0.
    const auto nameStart = programPath.rfind('/') + 1;  // 0 when there is no folder part
    const auto dot = programPath.rfind('.');
    // A dot that starts the name marks a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        return programPath + ".INI";
    return programPath.substr(0, dot) + ".INI";
}

}  // namespace corvane
