/*
 * Turns CSV text that arrives in pieces into imported contacts. CsvContactReader holds back the
 * text's first 65,536 characters and picks a delimiter by trial-parsing them with each candidate.
 * It then feeds that sample, and everything after it, through one CsvRecordParser, a four-state
 * machine that keeps an unfinished field and record between Feed calls. Take sends each finished
 * record on: blank ones are skipped, the first other one is tried as a heading, and later ones
 * become contacts under that heading's column roles, or as a name and a number when there was
 * none.
 */
#include "contacts/csv_reader.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Caps on one field's characters and one record's fields; past them Append and EndField drop text
// instead of failing, while parsing of quotes and delimiters goes on.
constexpr qsizetype kFieldLimit = 65536;
constexpr std::size_t kFieldsLimit = 1000;
// How much of the text's start decides the delimiter, and how many records.
constexpr qsizetype kSampleLength = 65536;
// DetectCsvDelimiter counts agreement over at most this many records of the sample.
constexpr std::size_t kSampleRecords = 100;

using Role = CsvColumns::Role;

// A heading as a key: small letters and digits only ("Phone 1 - Value" is
// "phone1value").
QString HeadingKey(const QString& heading) {
    QString key;
    for (const QChar c : heading) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}

bool OneOf(const QString& key, std::initializer_list<const char16_t*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&key](const char16_t* name) { return key == QStringView(name); });
}

// Exact keys are tested before substrings, so "contactname" is FullName. Keys like "phone1value"
// never get here, because the typed-phone pattern catches them first.
Role RoleOf(const QString& key) {
    if (OneOf(key,
              {u"name", u"displayname", u"fullname", u"contactname", u"contact", u"formattedname"}))
        return Role::FullName;
    if (OneOf(key, {u"firstname", u"givenname", u"forename"}))
        return Role::First;
    if (OneOf(key, {u"middlename", u"additionalname"}))
        return Role::Middle;
    if (OneOf(key, {u"lastname", u"familyname", u"surname"}))
        return Role::Last;
    if (OneOf(key, {u"company", u"companyname", u"organization", u"organisation",
                    u"organizationname", u"organisationname", u"organization1name"}))
        return Role::Organisation;
    if (OneOf(key, {u"groupmembership", u"labels"}))
        return Role::GoogleLabels;
    if (OneOf(key, {u"group", u"groups", u"category", u"categories", u"contactgroup"}))
        return Role::Groups;
    // Order matters: "businessfax" or "pagerphone" must be None before the "phone" test, and
    // "mobilephone" must be Mobile before it.
    if (key.contains(u"fax") || key.contains(u"pager"))
        return Role::None;
    if (key.contains(u"mobile") || key.contains(u"cell"))
        return Role::Mobile;
    if (key == u"primaryphone")
        return Role::PreferredPhone;
    // Any key containing "phone" ("homephone", "businessphone2") is Phone; "number" and "tel"
    // count only as whole keys.
    if (key.contains(u"phone") || OneOf(key, {u"number", u"tel", u"telephone"}))
        return Role::Phone;
    return Role::None;
}

// The first of several values Google puts into one field with " ::: " between.
QString FirstValue(const QString& field) {
    // Searching for ":::" and trimming removes the spaces around it: "+1 555 ::: +1 666" gives "+1
    // 555".
    const qsizetype at = field.indexOf(u":::");
    return (at < 0 ? field : field.left(at)).trimmed();
}

// Catches rows like ",,," or "  ;  ", which EndRecord keeps because they have more than one field.
// A record with no fields also counts as blank.
bool IsBlank(const CsvRecordParser::Record& record) {
    return std::all_of(record.begin(), record.end(),
                       [](const QString& field) { return field.trimmed().isEmpty(); });
}

// Rows may be shorter than the heading; a missing column reads as empty.
QString FieldAt(const CsvRecordParser::Record& record, std::size_t column) {
    return column < record.size() ? record[column] : QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

CsvRecordParser::CsvRecordParser(QChar delimiter) : delimiter_(delimiter) {}

void CsvRecordParser::Append(QStringView text) {
    // Once the field holds kFieldLimit characters, room is zero or less and the rest of that field
    // is ignored.
    const qsizetype room = kFieldLimit - field_.size();
    if (room > 0)
        field_.append(text.left(room));
}

void CsvRecordParser::EndField() {
    // A field past the 1,000th is discarded. Reassigning field_ afterwards gives the next field a
    // defined empty start, whatever the move left behind.
    if (record_.size() < kFieldsLimit)
        record_.push_back(std::move(field_));
    field_ = QString();
}

void CsvRecordParser::EndRecord(std::vector<Record>& records) {
    // An empty line yields one empty field from EndField, and so does a line of just "" (a quoted
    // empty field); both are dropped.
    const bool blankLine = record_.size() == 1 && record_.front().isEmpty();
    if (!blankLine)
        records.push_back(std::move(record_));
    record_.clear();
    state_ = State::FieldStart;
}

void CsvRecordParser::Feed(QStringView text, std::vector<Record>& records) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // A CR that ended a record sets afterCr_, so an LF right after it, even at the start of
        // the next piece, is skipped rather than ending an empty record.
        if (afterCr_) {
            afterCr_ = false;
            if (c == u'\n')
                continue;
        }
        const bool lineEnd = c == u'\r' || c == u'\n';
        switch (state_) {
            case State::FieldStart:
            case State::Unquoted:
            // After a closing quote, a delimiter or a line end ends the field, and a second quote
            // is an escaped one.
            case State::QuoteInQuoted:
                if (c == delimiter_) {
                    EndField();
                    state_ = State::FieldStart;
                } else if (lineEnd) {
                    EndField();
                    EndRecord(records);
                    afterCr_ = c == u'\r';
                } else if (c == u'"' && state_ == State::FieldStart) {
                    state_ = State::Quoted;
                } else if (c == u'"' && state_ == State::QuoteInQuoted) {
                    Append(u"\"");
                    state_ = State::Quoted;
                } else {
                    // Text of an unquoted field, or text after a closing quote: kept.
                    qsizetype end = i + 1;
                    // Takes the whole run up to the next delimiter or line end at once; i = end -
                    // 1 so that the loop's ++i lands on that delimiter. "ab"cd, gives the field
                    // abcd.
                    while (end < size && text[end] != delimiter_ && text[end] != u'\r' &&
                           text[end] != u'\n')
                        ++end;
                    Append(text.mid(i, end - i));
                    i = end - 1;
                    state_ = State::Unquoted;
                }
                break;
            case State::Quoted: {
                if (c == u'"') {
                    state_ = State::QuoteInQuoted;
                    break;
                }
                // Inside quotes, delimiters and line ends are text. Without a quote in this piece,
                // the rest of the piece is appended and the Quoted state carries into the next
                // Feed.
                const qsizetype end = text.indexOf(u'"', i);
                const qsizetype stop = end < 0 ? size : end;
                Append(text.mid(i, stop - i));
                i = stop - 1;
                break;
            }
        }
    }
}

void CsvRecordParser::Finish(std::vector<Record>& records) {
    afterCr_ = false;
    // Nothing is pending when the text was empty or ended on a line end. Otherwise an unterminated
    // last line, or an unclosed quoted field, becomes the last record.
    if (state_ == State::FieldStart && record_.empty() && field_.isEmpty())
        return;
    EndField();
    EndRecord(records);
}

QChar DetectCsvDelimiter(QStringView sample, bool complete) {
    QChar best = u',';
    std::size_t bestScore = 0;
    for (const QChar delimiter : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        CsvRecordParser parser(delimiter);
        std::vector<CsvRecordParser::Record> records;
        parser.Feed(sample, records);
        if (complete)
            parser.Finish(records);
        // A candidate must cut the first record into two or more fields.
        if (records.empty() || records.front().size() < 2)
            continue;
        const std::size_t fields = records.front().size();
        const std::size_t looked = std::min(records.size(), kSampleRecords);
        const auto agreeing = static_cast<std::size_t>(std::count_if(
            records.begin(), records.begin() + looked,
            [fields](const CsvRecordParser::Record& r) { return r.size() == fields; }));
        // Agreement dominates because the field count stays under 10,000. Comma giving 3 fields
        // with 50 agreeing scores 500,003; semicolon giving 2 fields with 50 agreeing scores
        // 500,002, so comma wins. On equal scores the strict > keeps the earlier candidate.
        const std::size_t score = agreeing * 10000 + std::min<std::size_t>(fields, 9999);
        if (score > bestScore) {
            bestScore = score;
            best = delimiter;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Headings and contacts

std::optional<CsvColumns> RecogniseCsvHeading(const CsvRecordParser::Record& record) {
    CsvColumns columns;
    // roles and typeColumn match the heading's width; CsvContact indexes both by column.
    columns.roles.resize(record.size(), Role::None);
    columns.typeColumn.resize(record.size());
    // "Phone 1 - Type" becomes "phone1type": group 1 is "1" and group 2 is "type". Label columns
    // are treated as type columns.
    static const QRegularExpression typed(QStringLiteral("^phone(\\d+)(type|label|value)$"));
    std::vector<std::pair<QString, std::size_t>> typeColumns;
    bool name = false;
    bool number = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const QString key = HeadingKey(record[i]);
        const QRegularExpressionMatch match = typed.match(key);
        if (match.hasMatch()) {
            if (match.captured(2) == u"value") {
                columns.roles[i] = Role::TypedPhone;
                number = true;
            } else {
                columns.roles[i] = Role::PhoneType;
                // Kept by phone number and paired after the loop, because a type column may come
                // before or after its value column.
                typeColumns.emplace_back(match.captured(1), i);
            }
            continue;
        }
        const Role role = RoleOf(key);
        columns.roles[i] = role;
        // A heading needs both a name-like column and a number column, so a data row such as
        // "Alice,0123" is not mistaken for one.
        name = name || role == Role::FullName || role == Role::First || role == Role::Middle ||
               role == Role::Last || role == Role::Organisation;
        number =
            number || role == Role::Mobile || role == Role::Phone || role == Role::PreferredPhone;
    }
    if (!name || !number)
        return std::nullopt;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (columns.roles[i] != Role::TypedPhone)
            continue;
        const QString which = typed.match(HeadingKey(record[i])).captured(1);
        for (const auto& [typeWhich, column] : typeColumns) {
            // When several type columns share a number (a type and a label), the last one in
            // column order is used.
            if (typeWhich == which)
                columns.typeColumn[i] = column;
        }
    }
    return columns;
}

ImportedContact CsvContact(const CsvRecordParser::Record& record, const CsvColumns& columns) {
    ImportedContact contact;
    QStringList parts;
    QString organisation;
    QString number;
    // Ranks 0 to 3 mark number columns and 4 marks none; a lower rank is better. Because of the
    // strict <, the first column of the best rank wins: a Phone in column 2 and a Mobile in column
    // 5 give the mobile number.
    int numberRank = 4;
    for (std::size_t i = 0; i < record.size() && i < columns.roles.size(); ++i) {
        const QString& field = record[i];
        // A blank number column therefore never takes the number from a later one.
        if (field.trimmed().isEmpty())
            continue;
        int rank = 4;
        switch (columns.roles[i]) {
            case Role::FullName:
                if (contact.name.trimmed().isEmpty())
                    contact.name = field;
                break;
            case Role::First:
            case Role::Middle:
            case Role::Last:
                // Parts keep column order, not role order: a sheet with Last before First gives
                // "Last First".
                parts.append(field.trimmed());
                break;
            case Role::Organisation:
                if (organisation.isEmpty())
                    organisation = field.trimmed();
                break;
            case Role::Mobile:
                rank = 1;
                break;
            case Role::PreferredPhone:
                rank = 2;
                break;
            case Role::Phone:
                rank = 3;
                break;
            case Role::TypedPhone: {
                const QString type = columns.typeColumn[i]
                                         ? FieldAt(record, *columns.typeColumn[i]).trimmed()
                                         : QString();
                // The main value has a "*" prefix: "* Mobile" ranks 0, "Mobile" 1, "* Work" 2,
                // "Work" 3. With no type column the rank is 3.
                const bool main = type.startsWith(u'*');
                const bool mobile = type.contains(u"mobile", Qt::CaseInsensitive) ||
                                    type.contains(u"cell", Qt::CaseInsensitive);
                rank = mobile ? (main ? 0 : 1) : (main ? 2 : 3);
                break;
            }
            case Role::Groups:
                contact.groups.append(SplitGroupNames(field));
                break;
            case Role::GoogleLabels:
                for (const QString& label : field.split(QStringLiteral(":::"))) {
                    const QString trimmed = label.trimmed();
                    // Labels starting with "*" are left out; the rest become group names.
                    if (!trimmed.isEmpty() && !trimmed.startsWith(u'*'))
                        contact.groups.append(trimmed);
                }
                break;
            case Role::None:
            case Role::PhoneType:
                break;
        }
        if (rank < numberRank) {
            numberRank = rank;
            number = FirstValue(field);
        }
    }
    if (contact.name.trimmed().isEmpty())
        contact.name = parts.isEmpty() ? organisation : parts.join(u' ');
    contact.number = number;
    // Exact, case-sensitive matching; the first occurrence keeps its place.
    contact.groups.removeDuplicates();
    return contact;
}

// ---------------------------------------------------------------------------
// The reader

void CsvContactReader::Start(bool complete, std::vector<ImportedContact>& contacts) {
    // Runs once. complete is true only when Finish arrives before the sample filled, so the sample
    // is the whole text.
    parser_.emplace(DetectCsvDelimiter(sample_, complete));
    parser_->Feed(sample_, records_);
    sample_ = QString();
    Take(contacts);
}

void CsvContactReader::Take(std::vector<ImportedContact>& contacts) {
    for (const CsvRecordParser::Record& record : records_) {
        if (IsBlank(record))
            continue;
        // Only the first non-blank record is tried as a heading. If it is not one, it falls
        // through and becomes a contact itself.
        if (!firstRecordSeen_) {
            firstRecordSeen_ = true;
            columns_ = RecogniseCsvHeading(record);
            if (columns_)
                continue;
        }
        if (columns_) {
            contacts.push_back(CsvContact(record, *columns_));
        } else {
            // No heading: a name and a number.
            contacts.push_back({FieldAt(record, 0), FieldAt(record, 1), {}});
        }
    }
    records_.clear();
}

void CsvContactReader::Feed(QStringView text, std::vector<ImportedContact>& contacts) {
    if (!parser_) {
        sample_.append(text);
        // Whole pieces are appended, so the sample can exceed kSampleLength. No contacts come out
        // before it fills.
        if (sample_.size() >= kSampleLength)
            Start(false, contacts);
        return;
    }
    parser_->Feed(text, records_);
    Take(contacts);
}

void CsvContactReader::Finish(std::vector<ImportedContact>& contacts) {
    // For text shorter than the sample, this detects the delimiter and parses everything;
    // parser_->Finish then adds an unterminated last record.
    if (!parser_)
        Start(true, contacts);
    parser_->Finish(records_);
    Take(contacts);
}

// ---------------------------------------------------------------------------
// Group names

QStringList SplitGroupNames(QStringView field) {
    QStringList names;
    QString name;
    const auto end = [&] {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
        name.clear();
    };
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // Only ";" and "\" can be escaped; any other backslash stays as text:
        // "Friends\;Family;Work" gives "Friends;Family" and "Work", while "a\b" stays "a\b".
        if (c == u'\\' && i + 1 < field.size() && (field[i + 1] == u';' || field[i + 1] == u'\\')) {
            name.append(field[++i]);
        } else if (c == u';') {
            end();
        } else {
            name.append(c);
        }
    }
    // Ends the last name, since no ";" follows it; names left blank by ";;" are dropped.
    end();
    return names;
}

QString JoinGroupNames(const QStringList& names) {
    QString joined;
    for (const QString& name : names) {
        if (!joined.isEmpty())
            joined.append(u';');
        for (const QChar c : name) {
            // Escaping makes SplitGroupNames give back the same list, for names that are not blank
            // and have no blanks at either end, which it trims.
            if (c == u';' || c == u'\\')
                joined.append(u'\\');
            joined.append(c);
        }
    }
    return joined;
}

}  // namespace corvane
