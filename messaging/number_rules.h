#pragma once

// Bringing message text into the form the gateway expects: the protocol's special
// characters escaped. Numbers are brought into form by NormaliseNumber
// (storage/phone_number.h).

#include <string>
#include <string_view>

namespace corvane {

// Longest message text the gateway line carries after escaping.
inline constexpr std::size_t kEscapedTextLimit = 2047;

// Replaces `"` by "$b", "$" by "$a" and ":" by "$c"; everything else is copied.
// The result stops before the first character (or escape) that would take it past
// kEscapedTextLimit, so an escape is never cut in half.
std::string EscapeMessageText(std::string_view text);

// The text as it was typed: "$b" back to `"`, "$a" to "$", "$c" to ":". A "$"
// followed by anything else is kept as it is.
std::string UnescapeMessageText(std::string_view escaped);

}  // namespace corvane
