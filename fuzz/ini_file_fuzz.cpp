// The INI reader on any file. Every key the file names is asked for, in the case
// the file gives and in upper case, as a text and as a number: the answers agree
// with each other whatever the lookup's case, and a number read is the text's.

#include <cctype>
#include <charconv>

#include "fuzz/fuzz_check.h"
#include "platform/ini_file.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text = fuzz::AsText(data, size);
    const IniFile ini = IniFile::FromText(text);

    std::string section;
    for (const std::string& rawLine : fuzz::SplitAt(text, '\n')) {
        const std::string line = Trimmed(
            rawLine.ends_with('\r') ? std::string_view(rawLine).substr(0, rawLine.size() - 1)
                                    : std::string_view(rawLine));
        if (line.starts_with('[')) {
            section = Trimmed(std::string_view(line).substr(1, line.find(']') - 1));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trimmed(std::string_view(line).substr(0, equals));

        const std::string value = ini.ReadString(section, key, "\x01");
        FUZZ_CHECK(ini.ReadString(Upper(section), Upper(key), "\x01") == value);
        FUZZ_CHECK(value.find('\n') == std::string::npos);

        const std::int32_t number = ini.ReadInteger(section, key, -7);
        FUZZ_CHECK(ini.ReadInteger(Upper(section), Upper(key), -7) == number);
        if (ini.ReadInteger(section, key, 7) == number) {
            // Read as a number: the text is that number, a '+' or leading zeros aside.
            std::string_view digits = value;
            if (digits.starts_with('+'))
                digits.remove_prefix(1);
            std::int32_t parsed = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
            FUZZ_CHECK(error == std::errc() && end == digits.data() + digits.size() &&
                       parsed == number);
        }
    }
    return 0;
}
