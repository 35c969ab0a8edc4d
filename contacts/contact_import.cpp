/*
 * Reads contacts from CSV or vCard bytes, plans what each contact becomes in the address book, and
 * applies that plan. ContactTextReader decodes the bytes in pieces, holds back the start of the
 * text until it can tell the two formats apart, and then hands everything to the matching format
 * reader. ContactFileReader supplies those pieces from a file. Its Open checks the file and
 * settles the encoding from a byte-order mark or the start of the file when it can; otherwise
 * ReadSome first makes a UTF-8 check pass over the whole file and then reads it in chunks. Each
 * contact read goes through ImportPlan::Add, which classifies it against the address book and the
 * rows before it and keeps running counts; SetTicked and SetChoice adjust rows; ApplyImport then
 * writes the ticked rows into the lists.
 */
#include "contacts/contact_import.h"

#include <QFileInfo>
#include <algorithm>

#include "contacts/contact_text.h"
#include "contacts/csv_reader.h"
#include "contacts/vcard.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "storage/phone_number.h"

namespace corvane {

namespace {

// How much of the file its first look takes, and how much each later read.
constexpr qint64 kHeadBytes = 64 * 1024;
constexpr qint64 kReadBytes = 64 * 1024;
// The UTF-8 check pass only validates bytes and produces no contacts, and it reads this much per
// call.
constexpr qint64 kCheckBytes = 512 * 1024;

// Only the file name is quoted, not its folder.
std::string QuotedName(const QString& path) {
    std::string quoted(1, '"');
    quoted += FromQString(QFileInfo(path).fileName());
    quoted += '"';
    return quoted;
}

std::string NothingImported(const QString& path, const std::string& what) {
    return "The file " + QuotedName(path) + " " + what + ". Nothing was imported.";
}

// Control characters that no text file of contacts holds (a zero, or other
// codes below 32 but tab, line ends, form feed and the old end-of-file mark)
// in more than one character in a hundred: a file of some other kind.
bool LooksBinary(const QString& text) {
    // Any zero character decides at once. Other control codes must exceed one percent: in 1000
    // characters, 11 controls give 1100 > 1000 and count as binary, while 10 controls do not.
    // Empty text is never binary.
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != 0x1A)
            ++controls;
    }
    return controls * 100 > text.size();
}

bool IsBlankText(QStringView text) {
    // U+FEFF counts as blank, so a file holding only a byte-order mark is empty; an empty view is
    // blank too.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); });
}

ContactFileFormat FormatOfStart(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at].isSpace() || text[at] == QChar(0xFEFF)))
        ++at;
    // The test ignores case, and anything else, blank text included, is treated as CSV.
    return text.mid(at).startsWith(u"BEGIN:VCARD", Qt::CaseInsensitive) ? ContactFileFormat::VCard
                                                                        : ContactFileFormat::Csv;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading a text

ContactTextReader::ContactTextReader(TextEncoding encoding) : decoder_(encoding) {}

ContactTextReader::~ContactTextReader() = default;

void ContactTextReader::Pass(QStringView text, std::vector<ImportedContact>& contacts) {
    // The zero flag stays set once seen. By the time Pass runs, exactly one of csv_ and vcard_
    // exists.
    if (text.contains(QChar(0)))
        zero_ = true;
    if (csv_)
        csv_->Feed(text, contacts);
    else
        vcard_->Feed(text, contacts);
}

void ContactTextReader::Feed(std::string_view bytes, std::vector<ImportedContact>& contacts) {
    decoded_.clear();
    decoder_.Decode(bytes, decoded_);
    if (started_) {
        Pass(decoded_, contacts);
        return;
    }
    start_.append(decoded_);
    // Enough of the start to tell "BEGIN:VCARD" after any blank lines.
    const qsizetype blanks =
        std::find_if(start_.begin(), start_.end(),
                     [](QChar c) { return !c.isSpace() && c != QChar(0xFEFF); }) -
        start_.begin();
    // While everything so far is blank, nothing is kept, so leading blank pieces never reach a
    // reader.
    if (blanks == start_.size()) {
        // Blank text tells nothing and adds nothing in either format.
        start_.clear();
        return;
    }
    // 11 is the length of "BEGIN:VCARD"; for example, "  BEGIN:V" has only 7 characters after the
    // blanks and waits for more.
    if (start_.size() - blanks < 11)
        return;
    started_ = true;
    format_ = FormatOfStart(start_);
    // The vCard reader is told whether the decoder works in Windows-1252.
    if (*format_ == ContactFileFormat::VCard)
        vcard_ = std::make_unique<VCardReader>(decoder_.Encoding() == TextEncoding::Windows1252);
    else
        csv_ = std::make_unique<CsvContactReader>();
    // The buffered start, leading blanks included, becomes the first text passed on; a byte-order
    // mark is stripped only in the very first position.
    QString start = std::exchange(start_, QString());
    if (start.startsWith(QChar(0xFEFF)))
        start.remove(0, 1);
    Pass(start, contacts);
}

void ContactTextReader::Finish(std::vector<ImportedContact>& contacts) {
    decoded_.clear();
    decoder_.Finish(decoded_);
    // If the text ended before the format could be told (shorter than 11 characters after blanks,
    // or all blank), the format is decided from what was buffered. After this, format_ is always
    // set.
    if (!started_) {
        start_.append(decoded_);
        decoded_.clear();
        started_ = true;
        format_ = FormatOfStart(start_);
        if (*format_ == ContactFileFormat::VCard)
            vcard_ =
                std::make_unique<VCardReader>(decoder_.Encoding() == TextEncoding::Windows1252);
        else
            csv_ = std::make_unique<CsvContactReader>();
        if (start_.startsWith(QChar(0xFEFF)))
            start_.remove(0, 1);
        // The buffered start is moved into decoded_, so the single Pass below covers it.
        decoded_ = std::exchange(start_, QString());
    }
    Pass(decoded_, contacts);
    // Finishing the format reader hands over the last record, which no line end completed.
    if (csv_)
        csv_->Finish(contacts);
    else
        vcard_->Finish(contacts);
}

ContactsText ReadContactsText(std::string_view bytes) {
    ContactsText result;
    result.encoding = DetectEncoding(bytes);
    const ByteOrderMark mark = FindByteOrderMark(bytes);
    // The mark is skipped only when it matches the detected encoding; otherwise its bytes are
    // decoded as text.
    if (mark.encoding == result.encoding)
        bytes.remove_prefix(mark.length);
    ContactTextReader reader(result.encoding);
    reader.Feed(bytes, result.contacts);
    reader.Finish(result.contacts);
    result.format = reader.Format().value_or(ContactFileFormat::Csv);
    // Only a zero character marks the text binary here; the one-percent rule applies to files
    // alone.
    result.binary = reader.SawZeroCharacter();
    return result;
}

// ---------------------------------------------------------------------------
// Reading a file

ImportProblem NoUsableRowProblem(const QString& path) {
    return {ImportProblem::Kind::NoUsableRow,
            NothingImported(path, "holds no contact with a mobile number")};
}

ContactFileReader::ContactFileReader() = default;

ContactFileReader::~ContactFileReader() = default;

std::optional<ImportProblem> ContactFileReader::Open(const QString& path) {
    path_ = path;
    const QFileInfo info(path);
    // The checks run from cheapest to dearest: existence, folder, size, opening, reading the head.
    if (!info.exists())
        return ImportProblem{ImportProblem::Kind::Missing,
                             "Cannot find the file " + QuotedName(path) + "."};
    if (info.isDir())
        return ImportProblem{ImportProblem::Kind::Unreadable,
                             "Cannot read " + QuotedName(path) + ": it is a folder."};
    if (info.size() > kImportSizeLimit)
        return ImportProblem{
            ImportProblem::Kind::TooLarge,
            NothingImported(path, std::string("is larger than ") + kImportSizeLimitText +
                                      ", more than any contacts file holds")};
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return ImportProblem{ImportProblem::Kind::Unreadable,
                             "Cannot read the file " + QuotedName(path) + ": " +
                                 FromQString(file_.errorString()) + "."};
    const QByteArray head = file_.read(kHeadBytes);
    // Rewinding after the head must succeed, because reading restarts from the file's start later.
    if (file_.error() != QFileDevice::NoError || !file_.seek(0))
        return ImportProblem{ImportProblem::Kind::Unreadable,
                             "Cannot read the file " + QuotedName(path) + ": " +
                                 FromQString(file_.errorString()) + "."};
    size_ = info.size();
    const std::string_view headBytes(head.constData(), static_cast<std::size_t>(head.size()));
    // The size comes from the earlier stat, so the head counts as the whole file when it covers
    // that size.
    const bool whole = head.size() >= size_;

    // The encoding comes from the byte-order mark, else from a UTF-16 guess on the head, else,
    // when the head is the whole file, from detecting it. Otherwise it stays open and ReadSome
    // settles it with a UTF-8 check pass.
    const ByteOrderMark mark = FindByteOrderMark(headBytes);
    start_ = static_cast<std::int64_t>(mark.length);
    encoding_ = mark.encoding;
    if (!encoding_)
        encoding_ = GuessUtf16(headBytes);
    if (!encoding_ && whole)
        encoding_ = DetectEncoding(headBytes);
    checkFirst_ = !encoding_;

    // The start as text, to tell an empty file or one that is not text at all.
    const TextEncoding lookAs = encoding_.value_or(TextEncoding::Windows1252);
    TextDecoder decoder(lookAs);
    QString text;
    decoder.Decode(headBytes.substr(mark.length), text);
    // Blank text means empty only when the head is the whole file; a large file with a blank head
    // is not refused here.
    if (head.isEmpty() || (whole && IsBlankText(text)))
        return ImportProblem{ImportProblem::Kind::Empty, NothingImported(path, "is empty")};
    // Only the head is tested here; a zero character later in the file is caught by the text
    // reader during ReadSome.
    if (LooksBinary(text))
        return ImportProblem{ImportProblem::Kind::Binary,
                             NothingImported(path, "is not a contacts file (CSV or vCard text)")};
    // Reading resumes after the byte-order mark, so the mark is never decoded as text.
    if (!file_.seek(start_))
        return ImportProblem{ImportProblem::Kind::Unreadable,
                             "Cannot read the file " + QuotedName(path) + "."};
    // read_ starts at the mark's length, so Fraction counts the mark as already read.
    read_ = start_;
    if (encoding_)
        reader_ = std::make_unique<ContactTextReader>(*encoding_);
    return std::nullopt;
}

ContactFileReader::Progress ContactFileReader::Fail(ImportProblem::Kind kind,
                                                    const std::string& text) {
    // Closing the file means any later ReadSome finds problem_ and returns Failed at once.
    problem_ = ImportProblem{kind, text};
    file_.close();
    return Progress::Failed;
}

ContactFileReader::Progress ContactFileReader::ReadSome(std::vector<ImportedContact>& contacts) {
    // problem_ is tested before isOpen, because Fail also closes the file.
    if (problem_)
        return Progress::Failed;
    if (!file_.isOpen())
        return Progress::Done;
    const auto unreadable = [this] {
        return Fail(ImportProblem::Kind::Unreadable, "Cannot read the file " + QuotedName(path_) +
                                                         ": " + FromQString(file_.errorString()) +
                                                         ". Nothing was imported.");
    };
    if (checkFirst_) {
        const QByteArray bytes = file_.read(kCheckBytes);
        if (file_.error() != QFileDevice::NoError)
            return unreadable();
        checked_ += bytes.size();
        const bool valid = check_.Feed({bytes.constData(), static_cast<std::size_t>(bytes.size())});
        // The check ends at the first invalid piece, an empty read, or the end of the file.
        if (!valid || bytes.isEmpty() || file_.atEnd()) {
            // UTF-8 is chosen only if every piece was valid, check_.Finish accepts the end, and
            // the whole file was checked; anything else falls back to Windows-1252.
            encoding_ = valid && check_.Finish() && file_.atEnd() ? TextEncoding::Utf8
                                                                  : TextEncoding::Windows1252;
            checkFirst_ = false;
            // Setting checked_ to the size makes Fraction count the check half as done even when
            // invalid bytes stopped it early.
            checked_ = size_;
            if (!file_.seek(start_))
                return unreadable();
            read_ = start_;
            reader_ = std::make_unique<ContactTextReader>(*encoding_);
        }
        // The call that settles the encoding returns no contacts; reading starts on the next call.
        return Progress::More;
    }
    const QByteArray bytes = file_.read(kReadBytes);
    if (file_.error() != QFileDevice::NoError)
        return unreadable();
    read_ += bytes.size();
    reader_->Feed({bytes.constData(), static_cast<std::size_t>(bytes.size())}, contacts);
    // Reading stops at the first zero character instead of parsing the rest of a binary file.
    if (reader_->SawZeroCharacter())
        return Fail(ImportProblem::Kind::Binary,
                    NothingImported(path_, "is not a contacts file (CSV or vCard text)"));
    if (bytes.isEmpty() || file_.atEnd()) {
        // Finish can hand over text still buffered, so the zero test is repeated after it.
        reader_->Finish(contacts);
        file_.close();
        return reader_->SawZeroCharacter()
                   ? Fail(ImportProblem::Kind::Binary,
                          NothingImported(path_, "is not a contacts file (CSV or vCard text)"))
                   : Progress::Done;
    }
    return Progress::More;
}

double ContactFileReader::Fraction() const {
    if (size_ <= 0)
        return 1.0;
    const bool checked = checked_ > 0;
    // With a check pass, progress spans two passes over the file. Example: size 1000, checked_
    // 1000 and read_ 500 give 1500 / 2000 = 0.75. Without a check pass it is read_ / size. The
    // minimum caps the result at 1 if the file grew after Open.
    const double total = static_cast<double>(checked ? 2 * size_ : size_);
    return std::min(1.0, static_cast<double>(checked_ + read_) / total);
}

std::optional<ContactFileFormat> ContactFileReader::Format() const {
    // Stays nullopt until the reader exists and has read enough of the text's start.
    return reader_ ? reader_->Format() : std::nullopt;
}

// ---------------------------------------------------------------------------
// The plan

ImportPlan::ImportPlan(const DataList& addressList, const DataList& groupList,
                       std::string defaultCountryCode)
    : countryCode_(std::move(defaultCountryCode)) {
    std::vector<std::string> fields;
    for (const std::string& entry : addressList.Entries()) {
        SplitCommaText(entry, 2, fields);
        if (fields.empty())
            continue;
        const std::string number = fields.size() > 1 ? fields[1] : std::string();
        // Names are keyed byte for byte. A name on several entries collects their numbers in list
        // order, so front() is the first entry's. An empty number is stored too.
        numbers_[fields[0]].push_back({number, NormaliseNumber(number, countryCode_)});
    }
    for (const std::string& entry : groupList.Entries()) {
        SplitCommaText(entry, 1, fields);
        // Only the group's name, field 1, is needed here.
        if (!fields.empty())
            groupNames_.insert(fields[0]);
    }
}

void ImportPlan::Count(const ImportRow& row, int sign) {
    const auto add = [sign](std::size_t& count) {
        // Casting through ptrdiff_t lets a sign of -1 subtract from the unsigned count. Callers
        // remove a row's share before changing the row and add it back afterwards, so counts_
        // always equals the sum over all rows.
        count = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(count) + sign);
    };
    add(counts_.rows);
    switch (row.state) {
        case RowState::New:
            add(counts_.newRows);
            break;
        case RowState::Present:
            add(counts_.present);
            break;
        case RowState::OtherNumber:
            add(counts_.otherNumber);
            break;
        case RowState::NoNumber:
            add(counts_.noNumber);
            break;
    }
    if (row.Converted())
        add(counts_.converted);
    if (!row.ticked)
        return;
    // A ticked other-number row left at Keep adds to neither toAdd nor toReplace.
    if (row.state == RowState::New ||
        (row.state == RowState::OtherNumber && row.choice == RowChoice::AddSecond))
        add(counts_.toAdd);
    else if (row.state == RowState::OtherNumber && row.choice == RowChoice::Replace)
        add(counts_.toReplace);
}

const ImportRow& ImportPlan::Add(const ImportedContact& contact) {
    ImportRow row;
    row.source = contact;

    // A name (or group name) the address book holds exactly as the file gives
    // it is that contact's, even when the address book could not take it as
    // new (too long, blanks at its ends): what was exported comes back the same.
    bool replaced = false;
    // If the file's name, converted as closely as possible, is already in the address book, that
    // name is used, even when KeptName would have changed it.
    const std::string asGiven = ClosestWindows1252(contact.name, &replaced);
    if (numbers_.contains(asGiven)) {
        row.name = asGiven;
        row.nameConverted = replaced;
    } else {
        const KeptText name = KeptName(contact.name);
        row.name = name.text;
        row.nameConverted = name.converted;
    }
    const KeptText number = KeptNumber(contact.number);
    row.number = number.text;
    row.numberConverted = number.converted;
    // This applies only while the address book holds no entry with an empty name; if it does, the
    // row stays under that empty name.
    if (row.name.empty() && !row.number.empty() && !numbers_.contains(row.name)) {
        // A contact with a number and nothing else: the number names it.
        row.name = row.number;
        row.nameConverted = true;
    }
    // Group names go through the same rule: an existing group name is used as given, any other
    // name through KeptGroupName. Empty names and repeats are dropped, and the file's order is
    // kept.
    for (const QString& group : contact.groups) {
        std::string name = ClosestWindows1252(group);
        if (!groupNames_.contains(name))
            name = KeptGroupName(group).text;
        if (!name.empty() &&
            std::find(row.groups.begin(), row.groups.end(), name) == row.groups.end())
            row.groups.push_back(std::move(name));
    }

    if (row.number.empty()) {
        row.state = RowState::NoNumber;
    } else {
        const std::string international = NormaliseNumber(row.number, countryCode_);
        const std::string numberAsGiven = ClosestWindows1252(contact.number.trimmed());
        const auto known = numbers_.find(row.name);
        if (known == numbers_.end()) {
            row.state = RowState::New;
        } else {
            const bool same = std::any_of(
                known->second.begin(), known->second.end(), [&](const KnownNumber& stored) {
                    // A stored number matches the kept number, the file's own trimmed number, or
                    // the same international form.
                    return stored.number == row.number || stored.number == numberAsGiven ||
                           stored.international == international;
                });
            row.state = same ? RowState::Present : RowState::OtherNumber;
            if (!same)
                row.storedNumber = known->second.front().number;
        }
        // Recording the number of each new and other-number row makes a later row with the same
        // name and number Present, whether or not this row ends up ticked.
        if (row.state != RowState::Present)
            numbers_[row.name].push_back({row.number, international});
    }
    // The default choice Keep means a ticked other-number row changes nothing until a choice is
    // made.
    row.ticked = row.Tickable();
    Count(row, +1);
    rows_.push_back(std::move(row));
    return rows_.back();
}

void ImportPlan::SetTicked(std::size_t index, bool ticked) {
    // at() throws std::out_of_range for a bad index; repeating the current value changes nothing.
    ImportRow& row = rows_.at(index);
    if (!row.Tickable() || row.ticked == ticked)
        return;
    Count(row, -1);
    row.ticked = ticked;
    Count(row, +1);
}

void ImportPlan::SetChoice(std::size_t index, RowChoice choice) {
    ImportRow& row = rows_.at(index);
    // Choices on rows that are not other-number rows are ignored, so the counts never see them.
    if (row.state != RowState::OtherNumber || row.choice == choice)
        return;
    Count(row, -1);
    row.choice = choice;
    Count(row, +1);
}

// ---------------------------------------------------------------------------
// Carrying the plan out

ImportResult ApplyImport(const std::vector<ImportRow>& rows, DataList& addressList,
                         DataList& groupList) {
    ImportResult result;
    std::vector<std::string> fields;
    std::unordered_map<std::string, std::size_t> firstOfName;
    // emplace keeps the first index for a name listed twice, which is the entry that a replace
    // changes.
    for (std::size_t i = 0; i < addressList.Count(); ++i) {
        SplitCommaText(addressList[i], 1, fields);
        if (!fields.empty())
            firstOfName.emplace(fields[0], i);
    }

    std::vector<const ImportRow*> stored;
    for (const ImportRow& row : rows) {
        // Tickable is checked again because ApplyImport accepts any row vector, not only a plan's.
        if (!row.ticked || !row.Tickable())
            continue;
        const bool replace = row.state == RowState::OtherNumber && row.choice == RowChoice::Replace;
        const bool add = row.state == RowState::New ||
                         (row.state == RowState::OtherNumber && row.choice == RowChoice::AddSecond);
        const auto first = firstOfName.find(row.name);
        if (replace && first != firstOfName.end()) {
            fields = SplitCommaText(addressList[first->second]);
            // The full split keeps any fields after the number; padding to two fields gives a
            // name-only entry a number field.
            fields.resize(std::max<std::size_t>(fields.size(), 2));
            fields[1] = row.number;
            addressList.Set(first->second, JoinCommaText(fields));
            ++result.replaced;
        } else if (add || replace) {
            addressList.Append(JoinCommaText({row.name, row.number}));
            // Registering the appended entry lets a later replace row of the same name change it;
            // emplace leaves an existing first entry in place.
            firstOfName.emplace(row.name, addressList.Count() - 1);
            ++result.added;
        } else {
            // Rows left at Keep store nothing and join no group.
            continue;
        }
        // The pointers stay valid because rows is not modified during the call.
        stored.push_back(&row);
    }
    result.addressesChanged = result.added + result.replaced > 0;

    // The groups: each entry split once, its members looked up in a set.
    struct Group {
        // entry is the group's index in the group list, or none for a group that is still to be
        // appended.
        std::optional<std::size_t> entry;
        std::vector<std::string> fields;
        std::unordered_set<std::string> members;
        bool changed = false;
    };
    std::unordered_map<std::string, std::size_t> entryOfGroup;
    for (std::size_t i = 0; i < groupList.Count(); ++i) {
        SplitCommaText(groupList[i], 1, fields);
        if (!fields.empty())
            entryOfGroup.emplace(fields[0], i);
    }
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> groupIndex;
    for (const ImportRow* row : stored) {
        for (const std::string& name : row->groups) {
            // Each group gets a slot on its first mention and is split only once, so new groups
            // are appended in order of first use.
            auto [at, added] = groupIndex.emplace(name, groups.size());
            if (added) {
                Group group;
                if (const auto entry = entryOfGroup.find(name); entry != entryOfGroup.end()) {
                    group.entry = entry->second;
                    group.fields = SplitCommaText(groupList[entry->second]);
                    // The members set skips field 1, the group's own name.
                    group.members.insert(group.fields.begin() + 1, group.fields.end());
                } else {
                    group.fields.push_back(name);
                }
                groups.push_back(std::move(group));
            }
            Group& group = groups[at->second];
            // Only names not yet in the group are appended and counted in memberships.
            if (group.members.insert(row->name).second) {
                group.fields.push_back(row->name);
                group.changed = true;
                ++result.memberships;
            }
        }
    }
    for (Group& group : groups) {
        // Groups that gained no member are not rewritten.
        if (!group.changed)
            continue;
        if (group.entry)
            groupList.Set(*group.entry, JoinCommaText(group.fields));
        else
            groupList.Append(JoinCommaText(group.fields));
        result.groupsChanged = true;
    }
    return result;
}

}  // namespace corvane
