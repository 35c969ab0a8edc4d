/*
 * Converts log entries from Windows-1252 to UTF-8 and writes them as CSV or JSON Lines, and
 * replaces a file only once its new content is on disk. A 256-entry table, filled once from
 * ToQString, holds each byte's UTF-8 form. AppendUtf8 copies ASCII runs directly and looks up
 * every other byte. LogCsv splits each raw entry into its six fields, writes readable times as ISO
 * 8601 and quotes fields as needed. LogJsonLine works from an already read LogRecord.
 */
#include "account/log_export.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cstring>

#include "account/log_records.h"
#include "account/message_log.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "messaging/number_rules.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// The UTF-8 form of each Windows-1252 byte, at most three bytes, and its length.
struct Utf8Bytes {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

// memcpy copies utf8.size() bytes into a three-byte array, so each single byte must convert to at
// most three UTF-8 bytes, as Utf8Bytes requires.
std::array<Utf8Bytes, 256> MakeUtf8Table() {
    std::array<Utf8Bytes, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const QByteArray utf8 = ToQString(std::string_view(&c, 1)).toUtf8();
        Utf8Bytes& entry = table[std::size_t(byte)];
        entry.length = std::uint8_t(utf8.size());
        std::memcpy(entry.bytes.data(), utf8.constData(), std::size_t(utf8.size()));
    }
    return table;
}

const std::array<Utf8Bytes, 256> kUtf8 = MakeUtf8Table();

void AppendUtf8(std::string_view cp1252, std::string& out) {
    std::size_t i = 0;
    while (i < cp1252.size()) {
        // ASCII is the same in both: a run of it at once.
        std::size_t end = i;
        // For "ab", one high byte, then "c": "ab" is appended in one piece, the high byte goes
        // through the table, and the next pass appends "c".
        while (end < cp1252.size() && static_cast<unsigned char>(cp1252[end]) < 0x80)
            ++end;
        out.append(cp1252.data() + i, end - i);
        if (end == cp1252.size())
            break;
        const Utf8Bytes& utf8 = kUtf8[static_cast<unsigned char>(cp1252[end])];
        out.append(utf8.bytes.data(), utf8.length);
        i = end + 1;
    }
}

bool NeedsQuotes(std::string_view text) {
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

// One CSV field from Windows-1252 text.
void AppendCsvField(std::string_view cp1252, std::string& out) {
    if (!NeedsQuotes(cp1252)) {
        AppendUtf8(cp1252, out);
        return;
    }
    out.push_back('"');
    std::size_t start = 0;
    // Each piece up to and including a quote is appended, followed by one more quote. So a"b
    // becomes "a""b" once the outer quotes are added.
    for (std::size_t quote; (quote = cp1252.find('"', start)) != std::string_view::npos;
         start = quote + 1) {
        AppendUtf8(cp1252.substr(start, quote + 1 - start), out);
        out.push_back('"');
    }
    AppendUtf8(cp1252.substr(start), out);
    out.push_back('"');
}

void AppendJsonTime(const std::optional<LogTime>& time, std::string& out) {
    if (time)
        AppendJsonString(time->Iso(), out);
    else
        out += "null";
}

}  // namespace

std::string Utf8Of(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    AppendUtf8(cp1252, out);
    return out;
}

std::string LogCsv(const DataList& log, const std::vector<std::uint32_t>& rows,
                   const LogTimeReader& times) {
    std::string out = "\xEF\xBB\xBF";
    // The capacity estimate is each valid row's raw length plus 16, plus an eighth more for
    // quoting and multi-byte characters. Rows past the log's end add nothing here and are skipped
    // below.
    std::size_t size = 0;
    for (const std::uint32_t row : rows)
        size += row < log.Count() ? log[row].size() + 16 : 0;
    out.reserve(size + size / 8);
    out += kLogCsvHeader;
    out += "\r\n";
    std::vector<std::string> fields;
    std::string message;
    for (const std::uint32_t row : rows) {
        if (row >= log.Count())
            continue;
        SplitCommaText(log[row], kLogFieldCount, fields);
        // Padding a short entry to six fields lets every index below read an empty field instead
        // of going out of range.
        fields.resize(kLogFieldCount);
        AppendCsvField(fields[kLogId], out);
        out.push_back(',');
        // The middle columns in output order are sent, status and status time. A readable time is
        // written as ISO 8601 without quoting, since that form holds no comma or quote. An
        // unreadable time goes through CSV quoting as written.
        for (const std::size_t time :
             {std::size_t(kLogQueued), std::size_t(kLogStatus), std::size_t(kLogDelivered)}) {
            if (time == kLogStatus) {
                AppendCsvField(ShownStatus(fields[kLogStatus]), out);
            } else if (const std::optional<LogTime> read = times.Read(fields[time])) {
                out += read->Iso();
            } else {
                AppendCsvField(fields[time], out);
            }
            out.push_back(',');
        }
        AppendCsvField(fields[kLogRecipient], out);
        out.push_back(',');
        // message is reused across rows to keep its buffer.
        message = UnescapeMessageText(fields[kLogMessage]);
        AppendCsvField(message, out);
        out += "\r\n";
    }
    return out;
}

void AppendJsonString(std::string_view utf8, std::string& out) {
    out.push_back('"');
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

std::string LogJsonLine(const LogRecord& record) {
    // The record's fields are Windows-1252, so each goes through Utf8Of before JSON quoting. The
    // keys always come in this order.
    std::string out = "{\"id\":";
    AppendJsonString(Utf8Of(record.id), out);
    out += ",\"sent\":";
    AppendJsonTime(record.queuedTime, out);
    out += ",\"status\":";
    AppendJsonString(Utf8Of(record.status), out);
    out += ",\"status_time\":";
    AppendJsonTime(record.deliveredTime, out);
    out += ",\"recipient\":";
    AppendJsonString(Utf8Of(record.recipient), out);
    out += ",\"message\":";
    AppendJsonString(Utf8Of(record.message), out);
    out += "}";
    return out;
}

std::optional<QString> WriteFileAtomically(const QString& path, std::string_view bytes) {
    // QSaveFile writes to a separate file and renames it over path only on commit. cancelWriting
    // in fail discards that file.
    QSaveFile file(path);
    // Unbuffered, so that a short write shows in the count write() returns:
    // commit() flushes a buffer without looking at the outcome.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    auto fail = [&file](QString error) {
        file.cancelWriting();
        return std::optional<QString>(std::move(error));
    };
    // The owner-only permissions are set before any byte is written.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto size = static_cast<qint64>(bytes.size());
    // With nothing to write, the write is skipped and commit still creates an empty file.
    if (size > 0 && file.write(bytes.data(), size) != size) {
        // A short write with no QFileDevice error falls back to errno's text.
        const QString error = file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QString::fromLocal8Bit(std::strerror(errno));
        return fail(error);
    }
    // commit() ignores a failed sync: what the disk could not take is not renamed in.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace corvane
