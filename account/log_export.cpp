#include "account/log_export.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cstring>

#include "account/log_records.h"
#include "contacts/data_files.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// The UTF-8 form of each Windows-1252 byte, at most three bytes, and its length.
struct Utf8Bytes {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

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

void AppendUtf8(std::string_view cp1252, std::string& out) {
    static const std::array<Utf8Bytes, 256> table = MakeUtf8Table();
    for (const char c : cp1252) {
        const Utf8Bytes& utf8 = table[static_cast<unsigned char>(c)];
        out.append(utf8.bytes.data(), utf8.length);
    }
}

// One CSV field from Windows-1252 text.
void AppendCsvField(std::string_view cp1252, std::string& out) {
    if (cp1252.find_first_of(",\"\r\n") == std::string_view::npos) {
        AppendUtf8(cp1252, out);
        return;
    }
    out.push_back('"');
    std::size_t start = 0;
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
    out += kLogCsvHeader;
    out += "\r\n";
    for (const std::uint32_t row : rows) {
        if (row >= log.Count())
            continue;
        const LogRecord record = ReadLogRecord(log[row], times);
        const std::string sent = IsoOrAsWritten(record.queued, record.queuedTime);
        const std::string statusTime = IsoOrAsWritten(record.delivered, record.deliveredTime);
        for (const std::string* field :
             {&record.id, &sent, &record.status, &statusTime, &record.recipient, &record.message}) {
            AppendCsvField(*field, out);
            out.push_back(',');
        }
        out.back() = '\r';
        out.push_back('\n');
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
    QSaveFile file(path);
    // Unbuffered, so that a short write shows in the count write() returns:
    // commit() flushes a buffer without looking at the outcome.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    auto fail = [&file](QString error) {
        file.cancelWriting();
        return std::optional<QString>(std::move(error));
    };
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto size = static_cast<qint64>(bytes.size());
    if (size > 0 && file.write(bytes.data(), size) != size) {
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
