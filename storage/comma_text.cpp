/*
 * Splits comma text into fields and joins fields back into it. Splitting scans once: leading
 * blanks are skipped, each field is either quoted (doubled quotes becoming one) or bare up to a
 * blank or comma, then blanks and at most one comma are passed before the next field. Joining
 * quotes only the fields NeedsQuotes picks out, doubling their inner quotes.
 */
#include "storage/comma_text.h"

namespace corvane {

namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Code 0 is left out; SplitCommaText cuts the text at its first NUL before scanning.
    return code >= 1 && code <= 32;
}

// Reads a quoted field starting at text[pos] == '"' into `field`; leaves pos
// after the closing quote.
void ReadQuoted(std::string_view text, std::size_t& pos, std::string& field) {
    ++pos;
    while (pos < text.size()) {
        const std::size_t quote = text.find('"', pos);
        // With no closing quote the loop ends, and the rest of the text is taken into the field
        // below.
        if (quote == std::string_view::npos)
            break;
        field.append(text.substr(pos, quote - pos));
        pos = quote + 1;
        // Two quotes in a row are one literal quote and the field goes on: "a""b" reads as a"b.
        if (pos < text.size() && text[pos] == '"') {
            field.push_back('"');
            ++pos;
            continue;
        }
        return;
    }
    field.append(text.substr(pos));
    pos = text.size();
}

bool NeedsQuotes(const std::string& field) {
    for (const char c : field) {
        const auto code = static_cast<unsigned char>(c);
        // A NUL met before any character that needs quoting leaves the field unquoted, whatever
        // follows it.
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
    std::vector<std::string> fields;
    SplitCommaText(text, maxFields, fields);
    return fields;
}

void SplitCommaText(std::string_view text, std::size_t maxFields,
                    std::vector<std::string>& fields) {
    text = text.substr(0, text.find('\0'));
    std::size_t count = 0;
    // The next field, in a string the vector already holds where it can.
    const auto next = [&]() -> std::string& {
        // Strings left from an earlier call are reused; the resize at the end drops those not
        // filled this time.
        if (count == fields.size())
            fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        return field;
    };
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    // A maxFields of 0 reads no field at all.
    while (pos < text.size() && count < maxFields) {
        if (text[pos] == '"') {
            ReadQuoted(text, pos, next());
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) > 32 &&
                   text[pos] != ',') {
                ++pos;
            }
            next().assign(text.substr(start, pos - start));
        }
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos < text.size() && text[pos] == ',') {
            // Only a comma that is the text's last character adds an empty last field: "a," gives
            // two fields, but "a, " gives one, since the blank is skipped and the text ends.
            if (pos + 1 == text.size() && count < maxFields)
                next();
            do {
                ++pos;
            } while (pos < text.size() && IsBlank(text[pos]));
        }
    }
    fields.resize(count);
}

std::string JoinCommaText(const std::vector<std::string>& fields) {
    // Joined plainly, one empty field would give an empty text, which splits into no fields at
    // all.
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
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    return out;
}

}  // namespace corvane
