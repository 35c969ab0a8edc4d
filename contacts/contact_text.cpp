#include "contacts/contact_text.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>

#include "platform/win1252.h"

namespace corvane {

namespace {

// Letters that do not come apart into a base letter and marks, and a few signs,
// with the Windows-1252 text closest to them.
struct Closest {
    char32_t character;
    const char* text;
};
constexpr std::array<Closest, 47> kClosest = {{
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"},    {0x0131, "i"}, {0x0138, "k"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"}, {0x0142, "l"},    {0x014A, "N"}, {0x014B, "n"},
    {0x0166, "T"}, {0x0167, "t"}, {0x0180, "b"}, {0x0181, "B"},    {0x0186, "O"}, {0x018A, "D"},
    {0x018F, "E"}, {0x0190, "E"}, {0x0191, "F"}, {0x0197, "I"},    {0x0198, "K"}, {0x0199, "k"},
    {0x01B7, "Z"}, {0x01E4, "G"}, {0x01E5, "g"}, {0x0237, "j"},    {0x0243, "B"}, {0x0253, "b"},
    {0x0254, "o"}, {0x0257, "d"}, {0x0259, "e"}, {0x025B, "e"},    {0x0268, "i"}, {0x0292, "z"},
    {0x02B9, "'"}, {0x02BB, "'"}, {0x02BC, "'"}, {0x1E9E, "\xDF"}, {0x2010, "-"}, {0x2011, "-"},
    {0x2012, "-"}, {0x2015, "-"}, {0x2032, "'"}, {0x2033, "\""},   {0x2212, "-"},
}};

const char* ClosestOf(char32_t character) {
    const auto found =
        std::find_if(kClosest.begin(), kClosest.end(),
                     [character](const Closest& c) { return c.character == character; });
    return found == kClosest.end() ? nullptr : found->text;
}

bool IsMark(QChar::Category category) {
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The closest Windows-1252 text of a character that has no byte of its own:
// empty for a mark or a format character alone, "?" when nothing is close.
std::string ClosestText(char32_t character) {
    const QChar::Category category = QChar::category(character);
    if (IsMark(category) || category == QChar::Other_Format)
        return {};
    if (const char* closest = ClosestOf(character))
        return closest;
    // Its compatibility decomposition without the marks: "ő" is "o" and a
    // double acute, "ﬁ" is "f" and "i", a full-width "Ａ" is "A".
    const QString decomposed =
        QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
    std::string text;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar part = decomposed[i];
        if (IsMark(part.category()))
            continue;
        const std::optional<char> byte = Windows1252Byte(part.unicode());
        if (!byte || part.isSurrogate())
            return "?";
        text.push_back(*byte);
    }
    return text.empty() ? "?" : text;
}

// Runs of spaces as one, none at either end.
std::string CollapseSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (c == ' ') {
            space = !out.empty();
            continue;
        }
        if (space)
            out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

KeptText KeptLine(QStringView text, std::size_t limit) {
    QString line;
    line.reserve(text.size());
    bool converted = false;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            // A line break or a tab cannot stay in a field of one line.
            line.append(u' ');
            converted = true;
        } else if (c.isSpace()) {
            line.append(u' ');
        } else {
            line.append(c);
        }
    }
    bool replaced = false;
    KeptText kept{CollapseSpaces(ClosestWindows1252(line, &replaced)), converted || replaced};
    if (kept.text.size() > limit) {
        kept.text.resize(limit);
        while (!kept.text.empty() && kept.text.back() == ' ')
            kept.text.pop_back();
        kept.converted = true;
    }
    return kept;
}

bool IsNumberSeparator(QChar c) {
    return c.isSpace() || c == u'-' || c == u'.' || c == u'/' || c == u'(' || c == u')' ||
           c == u'[' || c == u']' || c.category() == QChar::Punctuation_Dash;
}

}  // namespace

std::string ClosestWindows1252(QStringView text, bool* replaced) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (const std::optional<char> byte = Windows1252Byte(character)) {
            out.push_back(*byte);
            continue;
        }
        changed = true;
        out += QChar::isSurrogate(character) ? std::string("?") : ClosestText(character);
    }
    if (replaced != nullptr)
        *replaced = changed;
    return out;
}

KeptText KeptName(QStringView name) {
    return KeptLine(name, kContactNameLength);
}

KeptText KeptGroupName(QStringView name) {
    return KeptLine(name, std::string::npos);
}

KeptText KeptNumber(QStringView number) {
    QStringView text = number.trimmed();
    bool dropped = false;
    if (text.startsWith(u"tel:", Qt::CaseInsensitive)) {
        // A telephone address: its parameters are no part of the number, and
        // an extension among them is dropped as one written after it would be.
        text = text.mid(4);
        const qsizetype parameters = text.indexOf(u';');
        dropped = parameters >= 0 && text.mid(parameters).contains(u";ext=", Qt::CaseInsensitive);
        text = text.left(parameters);
    }
    std::string out;
    bool digits = false;
    bool space = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            if (space && !out.empty() && out != "+")
                out.push_back(' ');
            space = false;
            out.push_back(static_cast<char>('0' + c.digitValue()));
            digits = true;
        } else if (c == u'+' || c == u'\uFF0B') {
            if (out.empty())
                out.push_back('+');
        } else if (c == u'(' && digits && out.front() == '+' && text.mid(i).startsWith(u"(0)")) {
            // "+44 (0)20 ...": the trunk zero that is dialled only from inside the country.
            i += 2;
            space = true;
        } else if (IsNumberSeparator(c)) {
            space = true;
        } else if (digits) {
            // An extension, a pause or a note after the number.
            dropped = true;
            break;
        }
        // Anything before the first digit is a label: passed over.
    }
    if (!digits)
        return {};
    if (out.size() > kContactNumberLength)
        std::erase(out, ' ');
    if (out.size() > kContactNumberLength)
        return {std::string(), true};
    return {out, dropped};
}

}  // namespace corvane
