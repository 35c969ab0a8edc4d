#pragma once

// What the address book can hold of a name, a number or a group name that
// comes from outside (an imported contacts file): Windows-1252 text on one
// line, within the entry editor's lengths, a number as the editor lets one be
// typed. The text from outside is Unicode; what comes out is the bytes the
// data files store.

#include <QStringView>
#include <cstddef>
#include <string>

namespace corvane {

// The entry editor's lengths: a name of at most 30 characters, a number of at
// most 20, of digits, spaces and "+".
inline constexpr std::size_t kContactNameLength = 30;
inline constexpr std::size_t kContactNumberLength = 20;

// `text` in Windows-1252. A character that has no Windows-1252 form becomes its
// closest letter where it has one ("ő" becomes "o", "Ł" "L", "ﬁ" "fi"), else
// "?" (a character beyond the first 65,536, such as an emoji, one "?"); combining
// marks and invisible format characters on their own are dropped. `replaced` is
// set when any character was not kept as it is.
std::string ClosestWindows1252(QStringView text, bool* replaced = nullptr);

// A text as the address book keeps it, and whether keeping it changed more
// than its blanks.
struct KeptText {
    std::string text;
    bool converted = false;
};

// A name: line breaks, tabs and other control characters as spaces (converted),
// runs of blanks as one space, no blank at either end, in Windows-1252 as
// ClosestWindows1252 gives it (converted when a character was replaced), cut
// to 30 characters (converted when cut).
KeptText KeptName(QStringView name);

// A group name: as a name, without the length limit.
KeptText KeptGroupName(QStringView name);

// A number as the entry editor lets one be typed: digits, spaces and a leading
// "+". A "tel:" address is read as its number; dashes, dots, slashes and
// brackets are read as spaces, and "(0)" after the country code is dropped.
// Labels before the number ("Tel.", "mobile:") are passed over; whatever follows
// the number (an extension, a note, a pause) is dropped and makes it converted.
// Spaces are given up first should the number be longer than 20 characters; a
// number longer without them, or with no digit at all, gives the empty text
// (converted when it had digits).
KeptText KeptNumber(QStringView number);

}  // namespace corvane
