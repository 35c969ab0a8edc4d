#pragma once

// Contacts from a CSV file as spreadsheets and address books write them
// (RFC 4180): the delimiter (comma, semicolon or tab) found from the file,
// fields in double quotes holding delimiters, doubled quotes and line breaks,
// and a heading row recognised by its names, as Google Contacts, Outlook,
// Thunderbird and a sheet of "Name", "Mobile" and "Group" columns write them.
// A file without a heading row is read as a name and a number per row.

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <vector>

#include "contacts/imported_contact.h"

namespace corvane {

// The records of CSV text given piece by piece. A record ends at CR LF, a lone
// CR or a lone LF outside quotes; a blank line is no record. Malformed quoting
// never fails: a quote that is not closed runs to the end, text after a closing
// quote is kept. A field keeps at most 65,536 characters and a record 1,000
// fields; the rest is dropped.
class CsvRecordParser {
  public:
    using Record = std::vector<QString>;

    explicit CsvRecordParser(QChar delimiter);

    // Appends every record the text completes.
    void Feed(QStringView text, std::vector<Record>& records);
    // Ends the text: the last record, if it has no line end.
    void Finish(std::vector<Record>& records);

  private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    void EndField();
    void EndRecord(std::vector<Record>& records);
    void Append(QStringView text);

    QChar delimiter_;
    State state_ = State::FieldStart;
    bool afterCr_ = false;  // an LF right after a CR ends no second record
    Record record_;
    QString field_;
};

// The delimiter of a CSV text from its start: the one of comma, semicolon and
// tab that cuts the first record into two or more fields and the most of the
// next records into as many; a comma when none does. `complete` when `sample`
// is the whole text (so its last line is a record even without a line end).
QChar DetectCsvDelimiter(QStringView sample, bool complete);

// What the columns of a recognised heading row hold.
struct CsvColumns {
    enum class Role {
        None,
        FullName,
        First,
        Middle,
        Last,
        Organisation,
        Mobile,  // a mobile number
        Phone,   // some other number
        PreferredPhone,
        TypedPhone,    // a number whose kind is in another column ("Phone 1 - Value")
        PhoneType,     // that kind ("Phone 1 - Type"): "Mobile", "* Mobile" for the main one
        Groups,        // group names separated by ";"
        GoogleLabels,  // Google's " ::: " separated labels, "* myContacts" and the like left out
    };
    std::vector<Role> roles;
    // For each column: the column with the kind of its number, for a TypedPhone.
    std::vector<std::optional<std::size_t>> typeColumn;
};

// The columns of a heading row, when it names a name (or its parts, or a
// company) and a number; nothing when the row is not a heading.
std::optional<CsvColumns> RecogniseCsvHeading(const CsvRecordParser::Record& record);

// The contact of one record under a heading: the name from the full name
// column, else the first, middle and last names, else the company; the number
// a mobile one (the main one first), else the main number, else the first
// given; the groups from every group column.
ImportedContact CsvContact(const CsvRecordParser::Record& record, const CsvColumns& columns);

// Contacts of CSV text given piece by piece. The delimiter and the heading are
// taken from the text's start; a record with no text in any field is no contact.
class CsvContactReader {
  public:
    void Feed(QStringView text, std::vector<ImportedContact>& contacts);
    void Finish(std::vector<ImportedContact>& contacts);

    // Known once the first record was read.
    bool HasHeading() const { return columns_.has_value(); }

  private:
    void Start(bool complete, std::vector<ImportedContact>& contacts);
    void Take(std::vector<ImportedContact>& contacts);

    QString sample_;
    std::optional<CsvRecordParser> parser_;
    std::vector<CsvRecordParser::Record> records_;
    bool firstRecordSeen_ = false;
    std::optional<CsvColumns> columns_;
};

// The group names of a "Groups" field: separated by ";", with "\;" standing for
// a semicolon and "\\" for a backslash inside a name; blank names left out.
QStringList SplitGroupNames(QStringView field);
// The other way: names joined by ";", each ";" and "\" in them escaped.
QString JoinGroupNames(const QStringList& names);

}  // namespace corvane
