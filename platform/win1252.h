#pragma once

// The program works on Windows-1252 byte strings everywhere except in widgets;
// these two functions are the crossing between the two worlds.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Windows-1252 bytes as a QString. Every byte has a character: the five bytes
// 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on,
// so that a text survives the way back unchanged.
QString ToQString(std::string_view cp1252);

// A QString as Windows-1252 bytes; a character with no Windows-1252 form
// (a surrogate pair counts as one character) becomes "?".
std::string FromQString(const QString& text);

// The text as a Windows-1252 control holds it: each character with no
// Windows-1252 form becomes "?" (a surrogate pair one "?"). The same as
// ToQString(FromQString(text)); a text with nothing to replace comes back as it is.
QString Windows1252Text(const QString& text);

// True when every character of the text has a Windows-1252 form.
bool IsWindows1252Text(const QString& text);

// The Windows-1252 byte of one character, or nothing when it has none.
std::optional<char> Windows1252Byte(char32_t character);

}  // namespace corvane
