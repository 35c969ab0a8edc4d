/*
 * Fills the personal fields of a message with each recipient's name. PersonalText scans the text
 * once for brace fields, records the name and first-name fields in order, and notes the first
 * unknown one; Fill and FilledLength then work from that record without scanning again. The
 * remaining functions measure every recipient's filled length against the limit and turn the
 * results into the counter and error texts shown to the user.
 */
#include "messaging/personal_fields.h"

#include "messaging/editor_rules.h"

namespace corvane {

namespace {

bool IsBlank(char c) {
    // Every byte up to the space, control characters included, counts as blank; bytes from 128 up
    // do not.
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordCharacter(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The length of the field that starts at `at` ("{" word "}"), or 0 when the
// brace there starts none.
std::size_t FieldLengthAt(std::string_view text, std::size_t at) {
    // A field is "{", a letter, then letters, digits or "_", then "}": "{Name}" at 0 has its "}"
    // at 5 and is 6 long.
    std::size_t end = at + 1;
    if (end >= text.size() || !IsLetter(text[end]))
        return 0;
    while (end < text.size() && IsWordCharacter(text[end]))
        ++end;
    if (end >= text.size() || text[end] != '}')
        return 0;
    return end + 1 - at;
}

// An unknown field as the user is shown it: a very long one cut short.
std::string ShownField(const std::string& field) {
    constexpr std::size_t kShown = 30;
    if (field.size() <= kShown)
        return field;
    // A long field keeps 29 characters and ends "...}", 33 in all.
    return field.substr(0, kShown - 1) + "...}";
}

}  // namespace

std::string_view FirstWord(std::string_view name) {
    std::size_t start = 0;
    while (start < name.size() && IsBlank(name[start]))
        ++start;
    std::size_t end = start;
    while (end < name.size() && !IsBlank(name[end]))
        ++end;
    return name.substr(start, end - start);
}

PersonalText::PersonalText(std::string_view text) : text_(text) {
    plainLength_ = text.size();
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at)) {
        const std::size_t length = FieldLengthAt(text, at);
        if (length == 0) {
            // A brace that starts no field is plain text; the search goes on from the next
            // character.
            ++at;
            continue;
        }
        const std::string_view field = text.substr(at, length);
        if (field == kNameField) {
            fields_.push_back({at, length, Kind::Name});
            ++nameFields_;
            plainLength_ -= length;
        } else if (field == kFirstField) {
            fields_.push_back({at, length, Kind::First});
            ++firstFields_;
            plainLength_ -= length;
        } else if (unknownField_.empty()) {
            unknownField_ = std::string(field);
        }
        // The search resumes after the field, so fields never overlap and fields_ stays in text
        // order, which Fill needs.
        at += length;
    }
}

std::string PersonalText::Fill(std::string_view name) const {
    if (fields_.empty())
        return text_;
    const std::string_view first = FirstWord(name);
    std::string out;
    out.reserve(FilledLength(name));
    std::size_t from = 0;
    for (const Field& field : fields_) {
        out.append(text_, from, field.at - from);
        out += field.kind == Kind::Name ? name : first;
        from = field.at + field.length;
    }
    out.append(text_, from);
    return out;
}

std::size_t PersonalText::FilledLength(std::string_view name) const {
    if (fields_.empty())
        return text_.size();
    // Worked without building the text: 20 characters with one 6-character name field leave 14,
    // and a 7-character name gives 21.
    return plainLength_ + nameFields_ * name.size() + firstFields_ * FirstWord(name).size();
}

LongestFill LongestFilled(const PersonalText& text, const std::vector<std::string>& names) {
    LongestFill longest;
    longest.length = text.FilledLength({});
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t length = text.FilledLength(names[i]);
        // The first name always replaces the empty-name start, and a tie keeps the earlier name;
        // with no names, index 0 is returned with the empty-name length.
        if (i == 0 || length > longest.length)
            longest = {length, i};
    }
    return longest;
}

std::vector<std::string> TooLongFor(const PersonalText& text, const std::vector<std::string>& names,
                                    std::size_t limit) {
    std::vector<std::string> tooLong;
    for (const std::string& name : names) {
        if (text.FilledLength(name) > limit)
            tooLong.push_back(name);
    }
    return tooLong;
}

std::string NameList(const std::vector<std::string>& names, std::size_t shown) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        if (i > 0)
            out += ", ";
        out += names[i];
    }
    if (names.size() > shown)
        out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

CounterView MessageCounterView(std::string_view text, const std::vector<std::string>& names) {
    const PersonalText personal(text);
    // An unknown field is reported before any length, as the counter cannot be trusted while one
    // is left.
    if (!personal.UnknownField().empty())
        return {"Unknown field " + ShownField(personal.UnknownField()), {}};
    if (!personal.HasFields())
        return {MessageCounterText(text.size()), {}};
    // With no named recipient the fields are filled with nothing.
    if (names.empty())
        return {MessageCounterText(personal.FilledLength({})), "fields empty for a typed number"};
    const LongestFill longest = LongestFilled(personal, names);
    return {MessageCounterText(longest.length), "longest: " + names[longest.index]};
}

std::string UnknownFieldText(const std::string& field) {
    return "Unknown field " + ShownField(field) + " in the message. The fields are " +
           std::string(kNameField) + " and " + std::string(kFirstField) + ".";
}

std::string TooLongText(const std::vector<std::string>& names) {
    const std::string whom =
        names.size() == 1 ? names.front()
                          : std::to_string(names.size()) + " recipients: " + NameList(names, 10);
    return "With the names filled in, the message is too long for " + whom + ". Nothing was sent.";
}

}  // namespace corvane
