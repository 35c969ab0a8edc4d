#pragma once

// Search text as the log window compares it: lower case, accents and other marks
// on letters removed ("Alvarez" with an accent and "ALVAREZ" both read
// "alvarez"), so that what the user types finds a name or a message however
// either was written.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Windows-1252 text in its search form: letters in lower case without accents
// (the ligatures and sharp s spelled out: "ae", "oe", "ss"), typographic quotes
// and dashes as their plain forms, control characters as spaces. Every other byte
// is kept as it is.
std::string FoldSearchText(std::string_view cp1252);
// The same, appended to `out`.
void AppendFoldedSearchText(std::string_view cp1252, std::string& out);

// What the user typed, in the same form. A character beyond Windows-1252 is
// matched by its base letter (o with a double acute finds "o"); a mark on its own is left out.
// Nothing when the text holds a character that no log text can contain (a
// letter of another script): such a search finds no entry. Every character is
// plain text: "*", "." or "[" stand for themselves.
std::optional<std::string> FoldSearchQuery(const QString& typed);

// Where `needle` first occurs in `text`, as std::string_view::find, made for
// one pass over a long text: sixteen places are tried at a time for the
// needle's first and last byte.
std::size_t FindText(std::string_view text, std::string_view needle);

}  // namespace corvane
