#pragma once

// A strict reader of CSV text as RFC 4180 writes it, for reading back what the
// program exports: fields separated by commas, records by CR LF, a quoted field
// with doubled quotes inside. Text it does not accept (a quote inside an
// unquoted field, a lone CR or LF between records, an unclosed quote) fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

using CsvRecords = std::vector<std::vector<std::string>>;

std::optional<CsvRecords> ReadCsv(std::string_view text);

}  // namespace corvane::test
