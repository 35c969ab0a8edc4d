#pragma once

// The address book written out for other programs: a CSV file that spreadsheets
// open right (UTF-8 with a byte-order mark, "Name,Mobile,Groups", RFC 4180
// quoting, the groups separated by ";") or a vCard 3.0 file (FN, N,
// TEL;TYPE=CELL and CATEGORIES per contact, CR LF line ends, lines folded at 75
// octets). Reading either back with the import gives the same contacts.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/data_files.h"

namespace corvane {

enum class ContactFileFormat { Csv, VCard };

// One contact as the export writes it, in Windows-1252 as the data files hold it.
struct ContactRecord {
    std::string name;
    std::string number;
    std::vector<std::string> groups;

    bool operator==(const ContactRecord&) const = default;
};

// Every contact of the address book (every entry with a field), in the list's
// order: field 1 as the name, field 2 as the number (empty when there is none),
// and the names of the groups that hold the name as a member (exactly), in the
// order of the group list.
std::vector<ContactRecord> ContactRecords(const DataList& addressList, const DataList& groupList);

// The file's bytes in either format.
QByteArray CsvContactsText(const std::vector<ContactRecord>& contacts);
QByteArray VCardContactsText(const std::vector<ContactRecord>& contacts);
QByteArray ContactsFileBytes(const std::vector<ContactRecord>& contacts, ContactFileFormat format);

// The format a file name asks for by its ending (".vcf", ".vcard"; ".csv"),
// if it asks for one.
std::optional<ContactFileFormat> FormatOfFileName(const QString& fileName);

// Writes `bytes` to the file at `path` in one piece: a temporary file beside it,
// readable by the user alone, flushed and renamed over any file of that name.
// Nothing, or why it failed (the file's name and the system's reason, in
// Windows-1252 for a box); a failed write leaves any old file as it was.
std::optional<std::string> WriteContactsFile(const QString& path, const QByteArray& bytes);

}  // namespace corvane
