#pragma once

// The form mobile numbers are kept in and sent to the gateway: international
// digits, country code first. The address book stores numbers in this form and
// every send brings the number it is given into it.

#include <string>
#include <string_view>

namespace corvane {

// A mobile number as people write it (spaces, "+", a trunk 0, a 00 prefix) in
// international form: country code first, no "+", no spaces, no trunk zero. Only
// the first 128 characters are looked at; nothing else is checked or removed.
std::string NormaliseNumber(std::string_view number, std::string_view defaultCountryCode);

}  // namespace corvane
