/*
 * Brings Windows-1252 log text and the user's typed query into one comparable form and finds one
 * in the other. A constexpr 256-entry table maps each byte to one or two bytes. The log-text
 * functions apply that table directly. FoldSearchQuery first brings each typed character into
 * Windows-1252, through canonical decomposition if needed, then applies the same table. FindText
 * looks for the folded query in folded text and has an SSE2 path for needles of two bytes or more.
 */
#include "account/log_search.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win1252.h"

namespace corvane {

namespace {

// The search form of each Windows-1252 byte: up to two bytes, the second zero
// when there is one.
using Folded = std::array<char, 2>;

constexpr std::array<Folded, 256> MakeFoldTable() {
    std::array<Folded, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[std::size_t(byte)] = {char(byte), 0};
    auto set = [&table](int byte, const char* folded) {
        // A zero second byte marks a one-byte form. For a one-letter string, folded[1] is its
        // terminating zero.
        table[std::size_t(byte)] = {folded[0], folded[0] == 0 ? char(0) : folded[1]};
    };
    auto range = [&set](int first, int last, const char* folded) {
        for (int byte = first; byte <= last; ++byte)
            set(byte, folded);
    };
    // Control bytes fold to a space, so a line break in a message is matched by a typed space.
    for (int byte = 0; byte < 0x20; ++byte)
        set(byte, " ");
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        table[std::size_t(byte)] = {char(byte - 'A' + 'a'), 0};
    set(0x83, "f");   // f with hook
    set(0x8A, "s");   // S caron
    set(0x8C, "oe");  // OE
    set(0x8E, "z");   // Z caron
    set(0x91, "'");   // quotes and dashes as typed on a plain keyboard
    set(0x92, "'");
    set(0x93, "\"");
    set(0x94, "\"");
    set(0x96, "-");
    set(0x97, "-");
    set(0x9A, "s");
    set(0x9C, "oe");
    set(0x9E, "z");
    set(0x9F, "y");  // Y diaeresis
    // The same offsets are set in both blocks, 0x20 apart, so upper and lower case fold alike.
    // Offsets not set keep their own byte.
    for (int base : {0xC0, 0xE0}) {
        range(base + 0x00, base + 0x05, "a");
        set(base + 0x06, "ae");
        set(base + 0x07, "c");
        range(base + 0x08, base + 0x0B, "e");
        range(base + 0x0C, base + 0x0F, "i");
        set(base + 0x10, "d");  // eth
        set(base + 0x11, "n");
        range(base + 0x12, base + 0x16, "o");
        set(base + 0x18, "o");  // o with stroke
        range(base + 0x19, base + 0x1C, "u");
        set(base + 0x1D, "y");
        set(base + 0x1E, "th");  // thorn
    }
    set(0xDF, "ss");
    set(0xFF, "y");
    return table;
}

constexpr std::array<Folded, 256> kFold = MakeFoldTable();

void AppendFolded(unsigned char byte, std::string& out) {
    const Folded& folded = kFold[byte];
    out.push_back(folded[0]);
    if (folded[1] != 0)
        out.push_back(folded[1]);
}

}  // namespace

void AppendFoldedSearchText(std::string_view cp1252, std::string& out) {
    for (const char byte : cp1252)
        AppendFolded(static_cast<unsigned char>(byte), out);
}

std::string FoldSearchText(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    AppendFoldedSearchText(cp1252, out);
    return out;
}

std::optional<std::string> FoldSearchQuery(const QString& typed) {
    std::string out;
    out.reserve(std::size_t(typed.size()));
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar character = typed[i];
        if (character.isSurrogate())
            return std::nullopt;  // beyond the basic plane: no log text holds it
        // A character Windows-1252 holds converts to one byte and is folded exactly as log text
        // is.
        if (IsWindows1252Text(QString(character))) {
            AppendFolded(static_cast<unsigned char>(FromQString(QString(character))[0]), out);
            continue;
        }
        if (character.isMark())
            continue;
        // A letter with a mark Windows-1252 lacks: its base letter, when that
        // (or its own base letter) has a Windows-1252 form.
        QChar base = character;
        // Follows the first character of each canonical decomposition until it reaches
        // Windows-1252. A compatibility decomposition or none at all makes the query unmatchable.
        while (!IsWindows1252Text(QString(base))) {
            const QString decomposed = base.decomposition();
            if (base.decompositionTag() != QChar::Canonical || decomposed.isEmpty())
                return std::nullopt;
            base = decomposed[0];
        }
        AppendFolded(static_cast<unsigned char>(FromQString(QString(base))[0]), out);
    }
    return out;
}

std::size_t FindText(std::string_view text, std::string_view needle) {
    const std::size_t n = needle.size();
    // Shorter needles, or a text shorter than the needle, go to the standard search. The vector
    // path compares the first and last bytes and memcmp checks the n-2 between them.
    if (n < 2 || text.size() < n)
        return text.find(needle);
#if defined(__SSE2__)
    const char* const begin = text.data();
    const char* p = begin;
    // Places a match may start at are below `stop`.
    const char* const stop = begin + text.size() - n + 1;
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    // The loop runs only while sixteen candidate starts remain below stop, so the load at p+n-1
    // ends at or before the text's last byte.
    for (; stop - p >= 16; p += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 1));
        // A bit is set where both the first and the last byte match. Clearing the lowest bit each
        // round tries candidates left to right, so the earliest match is returned.
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(p + bit + 1, needle.data() + 1, n - 2) == 0)
                return std::size_t(p + bit - begin);
            mask &= mask - 1;
        }
    }
    // Fewer than sixteen candidate starts are left, so the tail goes to the standard search and
    // its result is shifted back by the offset.
    const std::size_t rest = text.substr(std::size_t(p - begin)).find(needle);
    return rest == std::string_view::npos ? rest : std::size_t(p - begin) + rest;
#else
    return text.find(needle);
#endif
}

}  // namespace corvane
