/*
 * Reads vCard text piece by piece and turns each card into an ImportedContact. Feed cuts the text
 * at CR, LF or CR LF, even where a line end falls between two pieces, and holds an unfinished last
 * line in physical_. PhysicalLine joins folded and quoted-printable continuation lines into one
 * logical line, logical_. Property splits each logical line into group, name, parameters and
 * value, and fills card_ while depth_ is 1. EmitCard picks a name and one number from card_ at
 * END:VCARD. Finish must follow the last Feed to flush the held line, the pending property and any
 * card left open.
 */
#include "contacts/vcard.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

#include "contacts/text_encoding.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// How much of one line is kept; the rest of a longer one (a photo, as a rule)
// is read and dropped.
constexpr qsizetype kLineLimit = 65536;

// Appends `text` to `line` up to the limit; beyond it, the last character kept
// is the text's last, so that a line still tells how it ends.
void AppendCapped(QString& line, QStringView text) {
    if (text.isEmpty())
        return;
    // For example, with 65530 characters already held and 10 more to add, room is 6: five
    // characters go in, then the text's last, which makes 65536.
    const qsizetype room = kLineLimit - line.size();
    if (text.size() <= room) {
        line.append(text);
        return;
    }
    // With room 1, only the last character is appended. With room 0, the line is full and its last
    // character is replaced instead.
    if (room > 1)
        line.append(text.left(room - 1));
    if (line.size() < kLineLimit)
        line.append(text.back());
    else
        line.back() = text.back();
}

// Where `c` first stands outside double quotes in `text`, or -1.
qsizetype IndexOutsideQuotes(QStringView text, QChar c) {
    bool quoted = false;
    // An unbalanced quote makes the rest of the text count as quoted, so the result is then -1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == c && !quoted)
            return i;
    }
    return -1;
}

// Text without the separator gives one part, the whole text. "a;b;" gives "a", "b" and an empty
// part.
QList<QStringView> SplitOutsideQuotes(QStringView text, QChar separator) {
    QList<QStringView> parts;
    while (true) {
        const qsizetype at = IndexOutsideQuotes(text, separator);
        if (at < 0) {
            parts.append(text);
            return parts;
        }
        parts.append(text.left(at));
        text = text.mid(at + 1);
    }
}

// The parts of a value cut at each `separator` that no backslash escapes; each
// part still escaped.
QList<QStringView> SplitComponents(QStringView value, QChar separator) {
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') {
            // A backslash skips the character after it, so "a\;b;c" splits into "a\;b" and "c".
            ++i;
        } else if (value[i] == separator) {
            parts.append(value.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(value.mid(start));
    return parts;
}

QString Unquoted(QStringView text) {
    text = text.trimmed();
    // Quotes are removed only when they stand at both ends of the trimmed text.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.mid(1, text.size() - 2);
    return text.toString();
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool IsUtf8Name(const QString& charset) {
    // A missing charset counts as UTF-8 here, so such bytes go to the detection below.
    return charset.isEmpty() || charset == u"UTF-8" || charset == u"UTF8";
}

// Text of bytes in the named character set; bytes in none that is known are
// UTF-8 when they are valid UTF-8, else Windows-1252.
QString DecodeBytes(const QByteArray& bytes, const QString& charset) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!IsUtf8Name(charset)) {
        // These names are all converted by ToQString, as Windows-1252.
        if (charset == u"ISO-8859-1" || charset == u"LATIN1" || charset == u"WINDOWS-1252" ||
            charset == u"CP1252" || charset == u"US-ASCII" || charset == u"ASCII")
            return ToQString(view);
        // An unknown charset name, or bytes that fail to decode in it, fall through to the
        // detection below.
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return DecodeText(view, DetectEncoding(view) == TextEncoding::Utf8 ? TextEncoding::Utf8
                                                                       : TextEncoding::Windows1252);
}

// The match is a substring test that ignores case, so a label like "Mobile phone" counts.
bool SaysMobile(QStringView text) {
    return text.contains(u"CELL", Qt::CaseInsensitive) ||
           text.contains(u"MOBILE", Qt::CaseInsensitive) ||
           text.contains(u"IPHONE", Qt::CaseInsensitive);
}

// Several values of N's parts ("Anne,Marie") as one name.
QString NamePart(QStringView escaped) {
    // For example, "Anne,Marie" gives "Anne Marie"; parts that are empty after trimming are
    // dropped.
    QStringList values;
    for (const QStringView value : SplitComponents(escaped, u',')) {
        const QString text = UnescapeVCardText(value).trimmed();
        if (!text.isEmpty())
            values.append(text);
    }
    return values.join(u' ');
}

}  // namespace

QString UnescapeVCardText(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'n' || next == u'N') {
            out.append(u'\n');
        } else if (next == u',' || next == u';' || next == u':' || next == u'\\') {
            out.append(next);
        } else {
            out.append(c);
            out.append(next);
        }
        // Skips the escaped character, which has already been handled.
        ++i;
    }
    return out;
}

VCardReader::VCardReader(bool fromWindows1252) : fromWindows1252_(fromWindows1252) {}

void VCardReader::AppendToPhysical(QStringView text) {
    AppendCapped(physical_, text);
}

void VCardReader::Feed(QStringView text, std::vector<ImportedContact>& contacts) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // This is true only at the first character of a piece, right after a piece that ended with
        // CR.
        if (afterCr_ && c == u'\n' && i == start) {
            // The LF of a CR LF cut between two pieces of text.
            afterCr_ = false;
            start = i + 1;
            continue;
        }
        // When no part of the line was held back, the line is handed on as a view, without copying
        // it.
        if (physical_.isEmpty()) {
            PhysicalLine(text.mid(start, i - start), contacts);
        } else {
            AppendToPhysical(text.mid(start, i - start));
            // exchange leaves physical_ empty for the next line.
            const QString line = std::exchange(physical_, QString());
            PhysicalLine(line, contacts);
        }
        afterCr_ = c == u'\r';
        // A CR LF inside one piece ends one line, not two.
        if (afterCr_ && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            afterCr_ = false;
        }
        start = i + 1;
    }
    // A piece that does not end with a line end leaves its tail in physical_ until the next Feed
    // or Finish. afterCr_ is cleared because the piece did not end with CR.
    if (start < text.size()) {
        afterCr_ = false;
        AppendToPhysical(text.mid(start));
    }
}

void VCardReader::Finish(std::vector<ImportedContact>& contacts) {
    if (!physical_.isEmpty()) {
        const QString line = std::exchange(physical_, QString());
        PhysicalLine(line, contacts);
    }
    if (haveLogical_)
        Property(contacts);
    haveLogical_ = false;
    // A card whose END never came is still handed out.
    if (depth_ > 0)
        EmitCard(contacts);
    depth_ = 0;
    afterCr_ = false;
}

void VCardReader::PhysicalLine(QStringView line, std::vector<ImportedContact>& contacts) {
    if (haveLogical_) {
        if (softBreak_) {
            // Quoted-printable: "=" at the line's end joins the next line as it is.
            logical_.chop(1);
            AppendCapped(logical_, line);
            softBreak_ = logical_.endsWith(u'=');
            return;
        }
        if (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t')) {
            // A folded line: the line end and one blank stand for nothing.
            AppendCapped(logical_, line.mid(1));
            softBreak_ = quotedPrintable_ && logical_.endsWith(u'=');
            return;
        }
        // A line that continues nothing ends the pending logical line, which is parsed before the
        // new one starts.
        Property(contacts);
        haveLogical_ = false;
    }
    // A blank line ends a property (a 2.1 photo, as a rule) and is nothing itself.
    if (line.isEmpty())
        return;
    // The buffer is reused from line to line.
    logical_.resize(0);
    AppendCapped(logical_, line);
    haveLogical_ = true;
    const qsizetype colon = IndexOutsideQuotes(logical_, u':');
    const QStringView head = QStringView(logical_).left(colon < 0 ? logical_.size() : colon);
    // The encoding is looked for only in the part before the value's colon, so an "=" at the end
    // of the value marks a soft break only in quoted-printable properties.
    quotedPrintable_ = head.contains(u"QUOTED-PRINTABLE", Qt::CaseInsensitive);
    softBreak_ = quotedPrintable_ && logical_.endsWith(u'=');
}

void VCardReader::Property(std::vector<ImportedContact>& contacts) {
    const QStringView line(logical_);
    // Falls back to the first colon anywhere when unbalanced quotes hide every colon.
    qsizetype colon = IndexOutsideQuotes(line, u':');
    if (colon < 0)
        colon = line.indexOf(u':');
    if (colon < 0)
        return;
    const QStringView head = line.left(colon);
    const QStringView value = line.mid(colon + 1);
    qsizetype nameEnd = IndexOutsideQuotes(head, u';');
    if (nameEnd < 0)
        nameEnd = head.size();
    const QStringView groupAndName = head.left(nameEnd).trimmed();
    // For example, "item1.TEL" gives the name TEL and the group ITEM1. Without a dot, dot is -1
    // and the whole text is the name.
    const qsizetype dot = groupAndName.lastIndexOf(u'.');
    const QStringView nameView = groupAndName.mid(dot + 1);
    const auto is = [nameView](QStringView known) {
        return nameView.compare(known, Qt::CaseInsensitive) == 0;
    };

    if (is(u"BEGIN") || is(u"END")) {
        if (value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) != 0)
            return;
        if (is(u"BEGIN")) {
            // Nested cards only deepen depth_: only the outer card's own properties, read at depth
            // 1, are recorded, and a nested BEGIN does not reset them.
            if (++depth_ == 1)
                card_ = Card();
        } else if (depth_ > 0) {
            // An END at depth 1 hands out the card; an END with no open card is ignored.
            if (depth_ == 1)
                EmitCard(contacts);
            --depth_;
        }
        return;
    }
    if (depth_ != 1)
        return;
    const bool wanted =
        is(u"FN") || is(u"N") || is(u"ORG") || is(u"TEL") || is(u"CATEGORIES") || is(u"X-ABLABEL");
    if (!wanted)
        return;
    const QString name = nameView.toString().toUpper();
    const QString group = dot < 0 ? QString() : groupAndName.left(dot).toString().toUpper();
    const QList<QStringView> parts = SplitOutsideQuotes(head, u';');

    QStringList types;
    QString encoding;
    QString charset;
    int pref = 0;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf(u'=');
        // A parameter without "=", such as "CELL" in the 2.1 form "TEL;CELL:...", counts as a
        // TYPE.
        const QString key = equals < 0 ? QStringLiteral("TYPE")
                                       : parameter.left(equals).trimmed().toString().toUpper();
        const QString text = Unquoted(equals < 0 ? parameter : parameter.mid(equals + 1));
        if (key == u"TYPE") {
            for (const QString& type : text.split(u',', Qt::SkipEmptyParts))
                types.append(type.trimmed().toUpper());
        } else if (key == u"ENCODING") {
            encoding = text.toUpper();
        } else if (key == u"CHARSET") {
            charset = text.toUpper();
        } else if (key == u"PREF") {
            bool number = false;
            const int level = text.toInt(&number);
            // PREF that is not a positive number counts as 1.
            pref = number && level > 0 ? level : 1;
        }
    }
    // Bare 2.1 parameters such as "QUOTED-PRINTABLE" end up in types, so they are turned into the
    // encoding here. A bare PREF counts as 1 unless PREF= has already set a level.
    for (const QString& type : types) {
        if (type == u"QUOTED-PRINTABLE" || type == u"BASE64" || type == u"B")
            encoding = type;
        else if (type == u"PREF" && pref == 0)
            pref = 1;
    }
    const QString decoded = DecodeValue(value, encoding, charset);

    if (name == u"FN") {
        // The first FN that is not blank wins.
        if (card_.formattedName.trimmed().isEmpty())
            card_.formattedName = UnescapeVCardText(decoded);
    } else if (name == u"N") {
        if (!card_.structuredName.isEmpty())
            return;
        const QList<QStringView> components = SplitComponents(decoded, u';');
        QStringList kept;
        // For example, "N:Smith;Anne;Marie" gives "Anne Marie Smith".
        for (const qsizetype index : {1, 2, 0}) {  // given, additional, family
            if (index < components.size()) {
                const QString part = NamePart(components[index]);
                if (!part.isEmpty())
                    kept.append(part);
            }
        }
        card_.structuredName = kept.join(u' ');
    } else if (name == u"ORG") {
        // Only the first component is used, so "ORG:Acme;Sales" gives "Acme".
        if (card_.organisation.isEmpty())
            card_.organisation =
                UnescapeVCardText(SplitComponents(decoded, u';').front()).trimmed();
    } else if (name == u"TEL") {
        const bool mobile = std::any_of(types.begin(), types.end(), [](const QString& type) {
            return type == u"CELL" || type == u"MOBILE" || type == u"IPHONE";
        });
        // Here only the TYPE parameters mark a number as mobile; group labels are applied in
        // EmitCard.
        card_.tels.push_back({UnescapeVCardText(decoded).trimmed(), group, mobile, pref});
    } else if (name == u"CATEGORIES") {
        for (const QStringView category : SplitComponents(decoded, u',')) {
            const QString text = UnescapeVCardText(category).trimmed();
            // Repeated categories are dropped; the comparison is case-sensitive.
            if (!text.isEmpty() && !card_.categories.contains(text))
                card_.categories.append(text);
        }
    } else if (name == u"X-ABLABEL" && !group.isEmpty()) {
        // A label without a group has no number it could belong to, so it is not kept.
        card_.labels.emplace_back(group, UnescapeVCardText(decoded));
    }
}

QString VCardReader::DecodeValue(QStringView value, const QString& encoding,
                                 const QString& charset) const {
    // The bytes a character of the text stands for.
    const auto appendBytes = [this](QByteArray& bytes, QStringView text) {
        // Turns the text back into bytes the way it was read, so that escaped bytes and plain
        // characters join into one byte sequence.
        if (fromWindows1252_)
            bytes.append(QByteArray::fromStdString(FromQString(text.toString())));
        else
            bytes.append(text.toUtf8());
    };
    if (encoding == u"QUOTED-PRINTABLE") {
        QByteArray bytes;
        bytes.reserve(value.size());
        qsizetype plain = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // An "=" without two hex digits after it stays in the text as written.
            if (value[i] != u'=' || i + 2 >= value.size())
                continue;
            const int high = HexDigit(value[i + 1]);
            const int low = high < 0 ? -1 : HexDigit(value[i + 2]);
            if (low < 0)
                continue;
            appendBytes(bytes, value.mid(plain, i - plain));
            // For example, "Caf=C3=A9" with charset UTF-8 gives the bytes "Caf", 0xC3 and 0xA9,
            // which decode as "Café".
            bytes.append(static_cast<char>(high * 16 + low));
            i += 2;
            plain = i + 1;
        }
        appendBytes(bytes, value.mid(plain));
        return DecodeBytes(bytes, charset);
    }
    if (encoding == u"BASE64" || encoding == u"B") {
        QByteArray text = value.toLatin1();
        // Blanks left inside the value by folding are removed before the base64 decode.
        text.replace(' ', QByteArray()).replace('\t', QByteArray());
        return DecodeBytes(QByteArray::fromBase64(text), charset);
    }
    // Text read as Windows-1252 that says it is UTF-8 is turned back into bytes and decoded as
    // UTF-8, but only if those bytes are valid UTF-8.
    if (fromWindows1252_ && (charset == u"UTF-8" || charset == u"UTF8")) {
        QByteArray bytes;
        appendBytes(bytes, value);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (DetectEncoding(view) == TextEncoding::Utf8)
            return DecodeText(view, TextEncoding::Utf8);
    }
    return value.toString();
}

void VCardReader::EmitCard(std::vector<ImportedContact>& contacts) {
    Card& card = card_;
    ImportedContact contact;
    // The name comes from FN, then from N, then from ORG; with none of them, it stays empty.
    if (!card.formattedName.trimmed().isEmpty())
        contact.name = card.formattedName;
    else if (!card.structuredName.isEmpty())
        contact.name = card.structuredName;
    else
        contact.name = card.organisation;

    // A label of the number's group ("item1.X-ABLabel:mobile") says its kind too.
    for (Tel& tel : card.tels) {
        for (const auto& [group, label] : card.labels) {
            // Neither a number nor a label without a group is ever matched.
            if (!tel.group.isEmpty() && group == tel.group && SaysMobile(label))
                tel.mobile = true;
        }
    }
    const Tel* chosen = nullptr;
    int best = INT_MAX;
    for (const Tel& tel : card.tels) {
        if (tel.value.isEmpty() || !tel.mobile)
            continue;
        // A lower PREF wins, and a mobile without PREF ranks last. For example, mobiles with PREF
        // 0, 2 and 1 give the third. Between equal ranks, the first stays chosen.
        const int rank = tel.pref > 0 ? tel.pref : INT_MAX;
        // The null test is needed because an unranked first mobile has a rank equal to best,
        // INT_MAX.
        if (chosen == nullptr || rank < best) {
            chosen = &tel;
            best = rank;
        }
    }
    // With no mobile, the first number of any kind that is not empty is taken.
    if (chosen == nullptr) {
        const auto first = std::find_if(card.tels.begin(), card.tels.end(),
                                        [](const Tel& tel) { return !tel.value.isEmpty(); });
        if (first != card.tels.end())
            chosen = &*first;
    }
    if (chosen != nullptr)
        contact.number = chosen->value;
    contact.groups = card.categories;
    contacts.push_back(std::move(contact));
    // Leaves card_ empty for the next card, as BEGIN does.
    card_ = Card();
}

}  // namespace corvane
