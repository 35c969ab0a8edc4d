/*
 * Builds one record per address-book entry with the groups that list its name, then renders the
 * records as CSV or vCard bytes and writes them to disk in one piece. ContactRecords collects the
 * data. ContactsFileBytes picks the CSV or vCard encoder by format, and FormatOfFileName derives
 * that format from a file name's ending. WriteContactsFile stores the bytes through a save file
 * that replaces the target only when every step succeeded. The anonymous helpers handle CSV
 * quoting, vCard escaping and line folding; none of them keeps state between calls.
 */
#include "contacts/contact_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "contacts/csv_reader.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"

namespace corvane {

namespace {

// The limit counts content bytes only, not the CR LF that ends each physical line.
constexpr std::size_t kFoldOctets = 75;

// A CSV field, quoted when it holds a delimiter, a quote or a line break, or
// begins or ends with a blank that a reader might trim.
void AppendCsvField(QByteArray& out, const std::string& text) {
    // The stored text is converted to UTF-8 first, so the quoting test looks at the same bytes
    // that are written.
    const QByteArray utf8 = ToQString(text).toUtf8();
    const bool quote = utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') ||
                       utf8.contains('\n') || utf8.startsWith(' ') || utf8.endsWith(' ') ||
                       utf8.startsWith('\t') || utf8.endsWith('\t');
    if (!quote) {
        out.append(utf8);
        return;
    }
    // Each quote inside is doubled: a"b is written as "a""b".
    out.append('"');
    for (const char c : utf8) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

// Backslash, comma and semicolon get a backslash before them, a line feed becomes the two
// characters \n, and a carriage return is dropped, so CR LF yields a single \n; for example, "Lee,
// Ann" becomes "Lee\, Ann".
QString EscapeVCardText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';') {
            out.append(u'\\');
            out.append(c);
        } else if (c == u'\n') {
            out.append(u"\\n");
        } else if (c != u'\r') {
            out.append(c);
        }
    }
    return out;
}

// One content line, folded so that no line is longer than 75 octets (a
// continuation starts with a space) and no UTF-8 character is cut in two.
void AppendFolded(QByteArray& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    qsizetype at = 0;
    std::size_t room = kFoldOctets;
    // Example: 80 ASCII bytes give a first line of 75 bytes, then a space and the remaining 5.
    while (static_cast<std::size_t>(bytes.size() - at) > room) {
        qsizetype cut = at + static_cast<qsizetype>(room);
        // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut falls before the lead
        // byte of a character.
        while (cut > at && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(bytes.mid(at, cut - at));
        out.append("\r\n ");
        at = cut;
        // Continuation lines start with a space, which uses one octet of the 75.
        room = kFoldOctets - 1;
    }
    out.append(bytes.mid(at));
    out.append("\r\n");
}

QStringList GroupTexts(const std::vector<std::string>& groups) {
    QStringList texts;
    for (const std::string& group : groups)
        texts.append(ToQString(group));
    return texts;
}

}  // namespace

std::vector<ContactRecord> ContactRecords(const DataList& addressList, const DataList& groupList) {
    // The groups of each member name, each group once, in group list order.
    std::unordered_map<std::string, std::vector<std::string>> groupsOf;
    std::vector<std::string> fields;
    for (const std::string& entry : groupList.Entries()) {
        // A group entry is its name followed by its members; an entry with no member is skipped.
        SplitCommaText(entry, SIZE_MAX, fields);
        if (fields.size() < 2)
            continue;
        // The set keeps a name listed twice in one entry from being counted twice, and the find
        // keeps two entries that share a group name from adding that group twice. For example,
        // "Friends,Ann,Bob,Ann" gives Ann and Bob each [Friends].
        std::unordered_set<std::string> seen;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            if (seen.insert(fields[i]).second) {
                std::vector<std::string>& groups = groupsOf[fields[i]];
                if (std::find(groups.begin(), groups.end(), fields[0]) == groups.end())
                    groups.push_back(fields[0]);
            }
        }
    }
    std::vector<ContactRecord> records;
    records.reserve(addressList.Count());
    for (const std::string& entry : addressList.Entries()) {
        // Only the name and the number are taken from an address entry.
        SplitCommaText(entry, 2, fields);
        if (fields.empty())
            continue;
        ContactRecord record{fields[0], fields.size() > 1 ? fields[1] : std::string(), {}};
        // Group membership matches the stored name byte for byte.
        if (const auto found = groupsOf.find(record.name); found != groupsOf.end())
            record.groups = found->second;
        records.push_back(std::move(record));
    }
    return records;
}

QByteArray CsvContactsText(const std::vector<ContactRecord>& contacts) {
    // Every line, the header included, ends with CR LF, and all of a contact's groups go into one
    // column.
    QByteArray out(
        "\xEF\xBB\xBF"
        "Name,Mobile,Groups\r\n");
    for (const ContactRecord& contact : contacts) {
        AppendCsvField(out, contact.name);
        out.append(',');
        AppendCsvField(out, contact.number);
        out.append(',');
        AppendCsvField(out, FromQString(JoinGroupNames(GroupTexts(contact.groups))));
        out.append("\r\n");
    }
    return out;
}

QByteArray VCardContactsText(const std::vector<ContactRecord>& contacts) {
    QByteArray out;
    for (const ContactRecord& contact : contacts) {
        const QString name = ToQString(contact.name);
        // N wants the family name apart: the last word of the name, as a rule.
        const QString trimmed = name.trimmed();
        const qsizetype space = trimmed.lastIndexOf(u' ');
        const QString family = space < 0 ? QString() : trimmed.mid(space + 1);
        const QString given = space < 0 ? trimmed : trimmed.left(space);
        AppendFolded(out, QStringLiteral("BEGIN:VCARD"));
        AppendFolded(out, QStringLiteral("VERSION:3.0"));
        AppendFolded(out, QStringLiteral("FN:") + EscapeVCardText(name));
        // The three trailing separators leave the remaining N components empty.
        AppendFolded(out, QStringLiteral("N:") + EscapeVCardText(family) + u';' +
                              EscapeVCardText(given) + QStringLiteral(";;;"));
        if (!contact.number.empty())
            AppendFolded(
                out, QStringLiteral("TEL;TYPE=CELL:") + EscapeVCardText(ToQString(contact.number)));
        if (!contact.groups.empty()) {
            QStringList categories;
            for (const std::string& group : contact.groups)
                categories.append(EscapeVCardText(ToQString(group)));
            // Each group is escaped separately, so a comma inside a group name stays part of it
            // and only the joining commas separate entries.
            AppendFolded(out, QStringLiteral("CATEGORIES:") + categories.join(u','));
        }
        AppendFolded(out, QStringLiteral("END:VCARD"));
    }
    return out;
}

QByteArray ContactsFileBytes(const std::vector<ContactRecord>& contacts, ContactFileFormat format) {
    // Any format other than VCard gives CSV.
    return format == ContactFileFormat::VCard ? VCardContactsText(contacts)
                                              : CsvContactsText(contacts);
}

std::optional<ContactFileFormat> FormatOfFileName(const QString& fileName) {
    // The suffix is taken after the last dot and lowercased, so "List.VCF" counts as vCard; no
    // suffix gives nullopt.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"vcf" || suffix == u"vcard")
        return ContactFileFormat::VCard;
    if (suffix == u"csv")
        return ContactFileFormat::Csv;
    return std::nullopt;
}

std::optional<std::string> WriteContactsFile(const QString& path, const QByteArray& bytes) {
    const std::string name = FromQString(QFileInfo(path).fileName());
    const auto failure = [&name](const QString& reason) {
        return std::optional<std::string>("Cannot write the file \"" + name +
                                          "\": " + FromQString(reason));
    };
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    // Unbuffered, so that a short write shows where it happens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    // Cancelling before returning means the later destruction does not commit the partial file.
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        return failure(reason);
    };
    // Permissions are set on the temporary file before any byte is written, so the contents are
    // never readable with wider rights.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!bytes.isEmpty() && file.write(bytes) != bytes.size()) {
        // Qt's error is preferred; when Qt reports none, errno gives the reason.
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QString::fromLocal8Bit(std::strerror(errno));
        return fail(reason);
    }
    // The data reaches the disk before the rename, so a crash cannot leave a renamed but empty
    // file.
    if (::fsync(file.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Commit has already ended the writing, so there is nothing left to cancel.
    if (!file.commit())
        return failure(file.errorString());
    return std::nullopt;
}

}  // namespace corvane
