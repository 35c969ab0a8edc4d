#pragma once

// The message editor's rules, apart from the widget: which typed characters it
// takes, and the character and part counter shown in the status bar.

#include <cstddef>
#include <string>

#include "settings/app_settings.h"

namespace corvane {

// A text up to this long goes as one SMS.
inline constexpr std::size_t kSingleMessageLength = 160;
// A longer text goes in parts of this size, six at the most.
inline constexpr std::size_t kPartLength = 134;
inline constexpr std::size_t kMaxParts = 6;
// The longest message, signature included: six parts.
inline constexpr int kMessageCharacters = int(kMaxParts * kPartLength);

// The character to insert for a typed Windows-1252 code, or 0 to discard the key
// stroke. Only printable ASCII (and backspace) gets through; the pound sign becomes
// a dollar sign and the backquote an apostrophe.
char FilterTypedCharacter(unsigned char code);

// " <Signature>", appended to every message, or empty for an empty signature.
std::string SignatureSuffix(const AppSettings& settings);

// The editor's length limit: the longest message less the signature suffix,
// never below 0.
int MemoLimit(const std::string& signatureSuffix);

// "n/160" while the text fits one SMS, else "n/<parts*134> : <parts> messages".
std::string MessageCounterText(std::size_t n);

}  // namespace corvane
