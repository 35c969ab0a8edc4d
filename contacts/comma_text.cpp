/*
 * Splits a line into comma-separated fields, where a field may be double-quoted with doubled
 * quotes inside, and joins fields into such a line, quoting the fields that need it. Bytes 1 to 32
 * are blanks: they are skipped around fields and end an unquoted field. A NUL ends the text for
 * splitting and ends the check for quoting.
 */
#include "contacts/comma_text.h"

namespace corvane {

namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // 0 is left out because splitting treats a NUL as the end of the text.
    return code >= 1 && code <= 32;
}

// Reads a quoted field starting at text[pos] == '"'; leaves pos after the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& pos) {
    std::string field;
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                field.push_back('"');
                pos += 2;
                continue;
            }
            ++pos;
            return field;
        }
        field.push_back(c);
        ++pos;
    }
    // An unclosed quote takes the field to the end of the text.
    return field;
}

bool NeedsQuotes(const std::string& field) {
    for (const char c : field) {
        const auto code = static_cast<unsigned char>(c);
        // Bytes after a NUL are not looked at, matching SplitCommaText, which reads no further
        // than a NUL.
        if (code == 0)
            return false;
        if (code <= 32 || c == '"' || c == ',')
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
    return SplitCommaText(text, std::string_view::npos);
}

std::vector<std::string> SplitCommaText(std::string_view text, std::size_t maxFields) {
    // Without a NUL, find gives npos and the whole text is kept.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    // Fields past maxFields are not read.
    while (pos < text.size() && fields.size() < maxFields) {
        if (text[pos] == '"') {
            fields.push_back(ReadQuoted(text, pos));
        } else {
            const std::size_t start = pos;
            // A blank ends the field even without a comma: "ab cd,ef" gives ab, cd and ef.
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 32 &&
                   text[pos] != ',') {
                ++pos;
            }
            fields.emplace_back(text.substr(start, pos - start));
        }
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        // An empty field is added only when the comma is the last byte: "a," gives a and an empty
        // field, but "a, " gives only a. Between commas, "a,,b" gives a, an empty field and b,
        // because the second comma stops the blank skip and is then read as a zero-length field.
        if (pos < text.size() && text[pos] == ',') {
            if (pos + 1 == text.size() && fields.size() < maxFields)
                fields.emplace_back();
            do {
                ++pos;
            } while (pos < text.size() && IsBlank(text[pos]));
        }
    }
    return fields;
}

std::string JoinCommaText(const std::vector<std::string>& fields) {
    // A lone empty field is written as "" because an empty line would split into no fields at all.
    if (fields.size() == 1 && fields.front().empty())
        return "\"\"";
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        const std::string& field = fields[i];
        if (!NeedsQuotes(field)) {
            out += field;
            continue;
        }
        out.push_back('"');
        for (const char c : field) {
            // An embedded quote is doubled, which ReadQuoted reads back as a single one.
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    return out;
}

}  // namespace corvane
