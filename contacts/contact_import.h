#pragma once

// Importing contacts from a CSV or vCard file: reading the file piece by piece
// (so a large one neither freezes a window nor fills the memory), the plan of
// what each contact of the file becomes in the address book, and carrying the
// plan out on the address book and the groups.
//
// Each contact of the file is one row of the plan, in the file's order, with
// the name, number and groups that will be stored (as the address book holds
// them, see contact_text.h) and its state:
// - new: no contact of that name yet;
// - present: a contact of that name has the same number (compared as typed, or
//   in international form): nothing to do;
// - other number: the name is there with another number; the row says whether
//   the stored number is kept, replaced, or the row added as a second contact;
// - no number: nothing to store.
// A row repeating an earlier row of the same file is matched against it as
// against a contact of the address book.

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contacts/contact_export.h"
#include "contacts/imported_contact.h"
#include "contacts/text_encoding.h"
#include "storage/data_files.h"

namespace corvane {

class CsvContactReader;
class VCardReader;

// Larger files are refused: no contacts file of a person comes near it.
inline constexpr std::int64_t kImportSizeLimit = 64LL * 1024 * 1024;
inline constexpr const char* kImportSizeLimitText = "64 MB";

// Contacts from bytes given piece by piece in a known encoding; the format is
// told by the text's start (a vCard begins with "BEGIN:VCARD"), CSV otherwise.
class ContactTextReader {
  public:
    explicit ContactTextReader(TextEncoding encoding);
    ~ContactTextReader();
    ContactTextReader(const ContactTextReader&) = delete;
    ContactTextReader& operator=(const ContactTextReader&) = delete;

    void Feed(std::string_view bytes, std::vector<ImportedContact>& contacts);
    void Finish(std::vector<ImportedContact>& contacts);

    // Known once the text's start was read.
    std::optional<ContactFileFormat> Format() const { return format_; }
    // The text held a zero character: not a text file.
    bool SawZeroCharacter() const { return zero_; }

  private:
    void Pass(QStringView text, std::vector<ImportedContact>& contacts);

    TextDecoder decoder_;
    QString decoded_;
    QString start_;  // the text's start, until it tells the format
    bool started_ = false;
    std::optional<ContactFileFormat> format_;
    bool zero_ = false;
    std::unique_ptr<CsvContactReader> csv_;
    std::unique_ptr<VCardReader> vcard_;
};

// A whole text read at once: its contacts, its format and encoding.
struct ContactsText {
    std::vector<ImportedContact> contacts;
    ContactFileFormat format = ContactFileFormat::Csv;
    TextEncoding encoding = TextEncoding::Utf8;
    bool binary = false;  // it held a zero character
};
ContactsText ReadContactsText(std::string_view bytes);

// Why a file cannot be imported; `text` is the message for the user
// (Windows-1252), naming the file.
struct ImportProblem {
    enum class Kind { Missing, Unreadable, TooLarge, Binary, Empty, NoUsableRow };
    Kind kind;
    std::string text;
};

// The message for a file without a contact that has a number.
ImportProblem NoUsableRowProblem(const QString& path);

// A contacts file read piece by piece. Open looks at the file and its start;
// ReadSome then reads on, some tens of kilobytes a call, so that a window can
// show its progress and stay responsive between calls. A file that is not
// UTF-16 nor marked UTF-8 is first checked whole for UTF-8, piece by piece too,
// else read as Windows-1252.
class ContactFileReader {
  public:
    ContactFileReader();
    ~ContactFileReader();
    ContactFileReader(const ContactFileReader&) = delete;
    ContactFileReader& operator=(const ContactFileReader&) = delete;

    // Refuses a missing, unreadable or too large file, an empty one, and one
    // whose start is not text.
    std::optional<ImportProblem> Open(const QString& path);

    enum class Progress { More, Done, Failed };
    // Reads on; appends the contacts completed. Failed leaves the reason in Problem().
    Progress ReadSome(std::vector<ImportedContact>& contacts);

    const std::optional<ImportProblem>& Problem() const { return problem_; }
    // How far the reading is, from 0 to 1.
    double Fraction() const;
    const QString& Path() const { return path_; }
    std::optional<ContactFileFormat> Format() const;

  private:
    Progress Fail(ImportProblem::Kind kind, const std::string& text);

    QString path_;
    QFile file_;
    std::int64_t size_ = 0;
    std::int64_t start_ = 0;  // after the byte-order mark
    std::optional<TextEncoding> encoding_;
    Utf8Check check_;
    std::int64_t checked_ = 0;
    std::int64_t read_ = 0;
    bool checkFirst_ = false;
    std::unique_ptr<ContactTextReader> reader_;
    std::optional<ImportProblem> problem_;
};

enum class RowState { New, Present, OtherNumber, NoNumber };
// What a ticked row whose name is present with another number does.
enum class RowChoice { Keep, Replace, AddSecond };

struct ImportRow {
    ImportedContact source;  // as the file gives it
    std::string name;        // as it will be stored
    std::string number;
    std::vector<std::string> groups;
    RowState state = RowState::New;
    bool nameConverted = false;    // the name is not the file's (a character replaced, cut)
    bool numberConverted = false;  // something after the number dropped, or too long
    std::string storedNumber;      // other number: the address book's number for the name
    RowChoice choice = RowChoice::Keep;
    bool ticked = false;

    bool Tickable() const { return state == RowState::New || state == RowState::OtherNumber; }
    bool Converted() const { return nameConverted || numberConverted; }
};

struct ImportCounts {
    std::size_t rows = 0;
    std::size_t newRows = 0;
    std::size_t present = 0;
    std::size_t otherNumber = 0;
    std::size_t noNumber = 0;
    std::size_t converted = 0;
    // What OK does with the rows as ticked and chosen.
    std::size_t toAdd = 0;
    std::size_t toReplace = 0;

    bool operator==(const ImportCounts&) const = default;
};

class ImportPlan {
  public:
    // The address book and the groups as they are; `defaultCountryCode` brings
    // numbers into international form for comparing them.
    ImportPlan(const DataList& addressList, const DataList& groupList,
               std::string defaultCountryCode);

    // Plans the file's next contact as a row: new and other-number rows are
    // ticked (keeping the stored number), the others not.
    const ImportRow& Add(const ImportedContact& contact);

    std::size_t Count() const { return rows_.size(); }
    const ImportRow& operator[](std::size_t row) const { return rows_.at(row); }
    const std::vector<ImportRow>& Rows() const { return rows_; }

    // Ticks or unticks a row; a present or numberless row cannot be ticked.
    void SetTicked(std::size_t row, bool ticked);
    // What an other-number row does; other rows ignore it.
    void SetChoice(std::size_t row, RowChoice choice);

    const ImportCounts& Counts() const { return counts_; }
    // True when some row has a number.
    bool HasUsableRow() const { return counts_.rows > counts_.noNumber; }

  private:
    struct KnownNumber {
        std::string number;
        std::string international;
    };
    void Count(const ImportRow& row, int sign);

    std::string countryCode_;
    // The numbers of each name: the address book's, then those of rows planned.
    std::unordered_map<std::string, std::vector<KnownNumber>> numbers_;
    std::unordered_set<std::string> groupNames_;
    std::vector<ImportRow> rows_;
    ImportCounts counts_;
};

// What ApplyImport changed.
struct ImportResult {
    std::size_t added = 0;
    std::size_t replaced = 0;
    std::size_t memberships = 0;  // names added to groups
    bool addressesChanged = false;
    bool groupsChanged = false;
};

// Carries out the ticked rows, in order: a new row, or one chosen to be a
// second contact, is appended to the address book; a row chosen to replace
// gives the first contact of its name its number. The name of each row stored
// so is added to each of its groups that does not list it yet (a group not
// there yet is appended). Changes go through Append and Set, so that a save
// keeps what another program wrote to the files meanwhile.
ImportResult ApplyImport(const std::vector<ImportRow>& rows, DataList& addressList,
                         DataList& groupList);

}  // namespace corvane
