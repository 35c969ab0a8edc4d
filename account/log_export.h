#pragma once

// The log written out for other programs: as CSV (a spreadsheet, a colleague's
// delivery report) and as JSON Lines (scripts). Both hold each entry's ID, sent
// time, status as the grid shows it, status time, recipient and message as
// typed, in UTF-8, times in ISO 8601.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class DataList;
class LogTimeReader;
struct LogRecord;

// The CSV heading line's fields.
inline constexpr const char* kLogCsvHeader = "ID,Sent,Status,Status time,Recipient,Message";

// Windows-1252 text as UTF-8.
std::string Utf8Of(std::string_view cp1252);

// The CSV file of these entries of the log (indexes into it), in this order:
// UTF-8 with a byte order mark, the heading line, one line per entry, every
// line ended by CR LF. A field with a comma, a double quote, a CR or an LF is
// quoted, its quotes doubled (RFC 4180). A time that does not read as one is
// written as it stands.
std::string LogCsv(const DataList& log, const std::vector<std::uint32_t>& rows,
                   const LogTimeReader& times);

// One entry as a JSON object on one line, without the line end: "id", "sent",
// "status", "status_time", "recipient", "message"; a time that is not known or
// does not read as one is null.
std::string LogJsonLine(const LogRecord& record);

// JSON string quoting of UTF-8 text.
void AppendJsonString(std::string_view utf8, std::string& out);

// Writes `bytes` to `path` whole or not at all: into a new file beside it,
// readable by its owner only, flushed to disk and renamed over `path` once
// complete. The reason it failed, as the system gives it, or nothing.
std::optional<QString> WriteFileAtomically(const QString& path, std::string_view bytes);

}  // namespace corvane
