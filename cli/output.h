#pragma once

// The shapes of corvane-cli's results on standard output, for every command
// alike: text lines of tab-separated fields for people and for cut/awk, one
// JSON object per line (--json) for jq and scripts, and CSV for spreadsheets.
// The program's data are Windows-1252 bytes; everything printed is UTF-8.

#include <QJsonValue>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::cli {

// Windows-1252 bytes (a name, a number, a reply line) as UTF-8 text.
std::string Utf8(std::string_view cp1252);
// The same as a JSON string value.
QJsonValue JsonText(std::string_view cp1252);

// The members of one JSON object, in the order they are written.
using JsonMembers = std::vector<std::pair<std::string, QJsonValue>>;

// One JSON object per line, compact, its members in the order given, each line
// flushed as it is written, so that a reader of a pipe sees every result as
// soon as it is known.
class JsonLines {
  public:
    explicit JsonLines(std::ostream& out) : out_(out) {}
    void Write(const JsonMembers& members);

  private:
    std::ostream& out_;
};

// Lines of UTF-8 fields separated by tabs, each flushed as it is written. A tab
// or line break inside a field becomes a space, so every record stays one line
// of the same number of fields.
class TabbedLines {
  public:
    explicit TabbedLines(std::ostream& out) : out_(out) {}
    void Write(const std::vector<std::string>& utf8Fields);

  private:
    std::ostream& out_;
};

// Comma-separated values as RFC 4180 has them: a field holding a comma, a double
// quote or a line break is quoted with its quotes doubled; records end in CR LF.
class CsvWriter {
  public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void Write(const std::vector<std::string>& utf8Fields);

  private:
    std::ostream& out_;
};

// One CSV field as CsvWriter writes it.
std::string CsvField(std::string_view utf8);

// A line of progress on a terminal ("12/200 sent, 1 refused"), rewritten in
// place; nothing at all when not enabled (no terminal, --quiet).
class ProgressLine {
  public:
    ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const std::string& text);
    // Takes the line away until the next Show, so that a result printed on the
    // same terminal starts at the left.
    void Hide();
    // Ends the line, so that what is printed next starts on a fresh one.
    void Finish();

  private:
    std::ostream& err_;
    bool enabled_;
    bool shown_ = false;
};

}  // namespace corvane::cli
