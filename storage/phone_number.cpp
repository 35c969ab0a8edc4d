/*
 * Brings a mobile number as typed into international form. It caps the input, drops spaces and
 * plus signs, then swaps a leading 440, 00 or trunk 0 for the country code form.
 */
#include "storage/phone_number.h"

namespace corvane {

namespace {

// Input past this length is cut off before stripping, which also bounds the reserve below.
constexpr std::size_t kNumberInputLimit = 128;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string NormaliseNumber(std::string_view number, std::string_view defaultCountryCode) {
    number = number.substr(0, kNumberInputLimit);
    std::string stripped;
    stripped.reserve(number.size());
    for (const char c : number) {
        if (c != ' ' && c != '+')
            stripped.push_back(c);
    }

    // The first two rules look at the number as typed, so "+440..." and "0 0..." miss them.
    if (StartsWith(number, "440"))
        return "44" + stripped.substr(std::min<std::size_t>(3, stripped.size()));
    if (StartsWith(number, "00"))
        return stripped.substr(std::min<std::size_t>(2, stripped.size()));
    // Example with default code 44: "07700 900123" strips to "07700900123", matches here and
    // becomes "447700900123".
    if (StartsWith(stripped, "0"))
        return std::string(defaultCountryCode) + stripped.substr(1);
    return stripped;
}

}  // namespace corvane
