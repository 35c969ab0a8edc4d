/*
 * Parses CSV text in one forward pass over pos, a field at a time, and returns std::nullopt at the
 * first byte it does not accept rather than a partial result. Each field ends at a comma, which
 * starts the next field, or at CR LF, which closes the record.
 */
#include "tests/support/csv_reader.h"

namespace corvane::test {

std::optional<CsvRecords> ReadCsv(std::string_view text) {
    CsvRecords records;
    std::vector<std::string> record;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string field;
        if (text[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= text.size())
                    return std::nullopt;  // no closing quote
                if (text[pos] == '"') {
                    // A doubled quote stands for one quote and the scan goes on, so "a""b" gives
                    // a"b; a single quote closes the field.
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field.push_back('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field.push_back(text[pos++]);
            }
        } else {
            // An unquoted field stops at a comma or CR; a quote or a bare LF inside it fails.
            while (pos < text.size() && text[pos] != ',' && text[pos] != '\r') {
                if (text[pos] == '"' || text[pos] == '\n')
                    return std::nullopt;
                field.push_back(text[pos++]);
            }
        }
        record.push_back(std::move(field));
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            continue;
        }
        // Anything else after a field fails here, such as "a"x or a lone CR.
        if (text.substr(pos, 2) != "\r\n")
            return std::nullopt;  // every record ends with CR LF
        pos += 2;
        records.push_back(std::move(record));
        record.clear();
    }
    if (!record.empty())
        return std::nullopt;  // a comma at the very end
    // Empty text gives zero records.
    return records;
}

}  // namespace corvane::test
