/*
 * Writes command results to standard output in three record shapes, and a progress line to
 * standard error. Windows-1252 text becomes UTF-8, or a JSON string, through ToQString. Each
 * writer builds a whole line in memory, writes it and flushes, so a reader of a pipe never gets
 * half a record. ProgressLine remembers whether its line is on screen, so Hide and Finish write
 * nothing unless a Show came before them.
 */
#include "cli/output.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/win1252.h"

namespace corvane::cli {

std::string Utf8(std::string_view cp1252) {
    return ToQString(cp1252).toUtf8().toStdString();
}

QJsonValue JsonText(std::string_view cp1252) {
    return ToQString(cp1252);
}

namespace {
// A value in JSON's compact form: Qt writes it as the one item of an array.
QByteArray JsonForm(const QJsonValue& value) {
    // Qt writes a lone value only inside an array: "[\"a\"]" becomes "\"a\"" once the first and
    // last bytes are dropped.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}
}  // namespace

void JsonLines::Write(const JsonMembers& members) {
    QByteArray line = "{";
    for (const auto& [name, value] : members) {
        // A line longer than "{" already holds a member, so the comma goes between members and
        // never after the brace.
        if (line.size() > 1)
            line += ',';
        line += JsonForm(QString::fromStdString(name));
        line += ':';
        line += JsonForm(value);
    }
    line += "}\n";
    out_.write(line.constData(), line.size());
    out_ << std::flush;
}

void TabbedLines::Write(const std::vector<std::string>& utf8Fields) {
    std::string line;
    for (std::size_t i = 0; i < utf8Fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        for (const char c : utf8Fields[i])
            line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    out_ << line << "\n" << std::flush;
}

std::string CsvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(utf8);
    std::string quoted = "\"";
    // Quotes are doubled and the field is wrapped: say "hi" becomes "say ""hi""". A field with
    // none of comma, quote, CR or LF is left as it is.
    for (const char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void CsvWriter::Write(const std::vector<std::string>& utf8Fields) {
    std::string line;
    for (std::size_t i = 0; i < utf8Fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(utf8Fields[i]);
    }
    out_ << line << "\r\n" << std::flush;
}

void ProgressLine::Show(const std::string& text) {
    if (!enabled_)
        return;
    // Back to the start of the line, the new text, the rest of the old one cleared.
    err_ << "\r" << text << "\x1b[K" << std::flush;
    shown_ = true;
}

void ProgressLine::Hide() {
    // Hide writes nothing while no line is shown, so it can be called before every result even
    // when progress is disabled.
    if (shown_)
        err_ << "\r\x1b[K" << std::flush;
    shown_ = false;
}

void ProgressLine::Finish() {
    if (shown_)
        err_ << "\n" << std::flush;
    shown_ = false;
}

}  // namespace corvane::cli
