/*
 * Keeps the user's named message templates sorted by name ignoring case, with each change checked
 * before it is made. Add and Rename trim the name, pass it through CheckName, and place the
 * template with Insert, which keeps the order. FromEntries rebuilds a list from stored comma-text
 * entries by calling Add on each and counts every entry Add refuses or that does not match its
 * stored form; Entries writes the list back in the same form.
 */
#include "messaging/message_templates.h"

#include <QString>
#include <algorithm>
#include <stdexcept>

#include "messaging/editor_rules.h"
#include "platform/ascii_text.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"

namespace corvane {

namespace {

// Names compare as the program's list boxes compare them: ignoring case,
// accented letters included.
int CompareNames(std::string_view a, std::string_view b) {
    // Both sides go through QString so accented letters compare without regard to case too.
    return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive);
}

std::string_view TrimmedName(std::string_view name) {
    return TrimControls(name);
}

}  // namespace

std::string RefusalText(TemplateRefusal refusal) {
    switch (refusal) {
        case TemplateRefusal::EmptyName:
            return "Please give the template a name.";
        case TemplateRefusal::NameTooLong:
            return "A template name can be at most " + std::to_string(kTemplateNameLimit) +
                   " characters long.";
        case TemplateRefusal::NameTaken:
            return "There is already a template of that name.";
        case TemplateRefusal::EmptyText:
            return "There is no message in the editor to keep as a template.";
        case TemplateRefusal::TextTooLong:
            return "A template can hold at most " + std::to_string(kMessageCharacters) +
                   " characters.";
        case TemplateRefusal::TooMany:
            return "At most " + std::to_string(kMaxTemplates) +
                   " templates can be kept. Delete one to make room.";
    }
    return {};
}

std::string TemplateText(std::string_view text) {
    return ReplaceLineBreaks(text);
}

TemplateList TemplateList::FromEntries(const std::vector<std::string>& entries) {
    TemplateList list;
    for (const std::string& entry : entries) {
        const std::vector<std::string> fields = SplitCommaText(entry, 3);
        // The name as stored: a name with blanks around it was not written by us.
        if (fields.size() != 2 || TrimmedName(fields[0]) != fields[0] ||
            TemplateText(fields[1]) != fields[1] || list.Add(fields[0], fields[1])) {
            ++list.setAside_;
        }
    }
    return list;
}

std::vector<std::string> TemplateList::Entries() const {
    std::vector<std::string> entries;
    entries.reserve(templates_.size());
    for (const MessageTemplate& entry : templates_)
        entries.push_back(JoinCommaText({entry.Name, entry.Text}));
    return entries;
}

std::optional<std::size_t> TemplateList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        if (CompareNames(templates_[i].Name, name) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<TemplateRefusal> TemplateList::CheckName(std::string_view name,
                                                       std::optional<std::size_t> except) const {
    if (name.empty())
        return TemplateRefusal::EmptyName;
    if (name.size() > kTemplateNameLimit)
        return TemplateRefusal::NameTooLong;
    const std::optional<std::size_t> taken = IndexOf(name);
    // Renaming a template to its own name in another case finds itself at `except` and passes.
    if (taken && taken != except)
        return TemplateRefusal::NameTaken;
    return std::nullopt;
}

std::size_t TemplateList::Insert(MessageTemplate entry) {
    // upper_bound keeps the list sorted and returns the slot just after any name that compares
    // equal.
    const auto at = std::upper_bound(templates_.begin(), templates_.end(), entry,
                                     [](const MessageTemplate& a, const MessageTemplate& b) {
                                         return CompareNames(a.Name, b.Name) < 0;
                                     });
    const auto index = static_cast<std::size_t>(at - templates_.begin());
    templates_.insert(at, std::move(entry));
    return index;
}

std::optional<TemplateRefusal> TemplateList::Add(std::string_view name, std::string_view text,
                                                 std::size_t* index) {
    name = TrimmedName(name);
    // The name is checked before the text and the count, so a full list with an empty name reports
    // the name.
    if (const auto refusal = CheckName(name, std::nullopt))
        return refusal;
    std::string kept = TemplateText(text);
    if (kept.empty())
        return TemplateRefusal::EmptyText;
    // Counted in bytes, against the same 804 limit as a message.
    if (kept.size() > std::size_t(kMessageCharacters))
        return TemplateRefusal::TextTooLong;
    if (templates_.size() >= kMaxTemplates)
        return TemplateRefusal::TooMany;
    const std::size_t at = Insert({std::string(name), std::move(kept)});
    if (index)
        *index = at;
    return std::nullopt;
}

std::optional<TemplateRefusal> TemplateList::Rename(std::size_t index, std::string_view name,
                                                    std::size_t* newIndex) {
    if (index >= templates_.size())
        throw std::out_of_range("TemplateList::Rename");
    name = TrimmedName(name);
    if (const auto refusal = CheckName(name, index))
        return refusal;
    // Taken out and put back, so a new name can move the template; the caller gets its new index.
    MessageTemplate entry = std::move(templates_[index]);
    templates_.erase(templates_.begin() + std::ptrdiff_t(index));
    entry.Name = std::string(name);
    const std::size_t at = Insert(std::move(entry));
    if (newIndex)
        *newIndex = at;
    return std::nullopt;
}

void TemplateList::Remove(std::size_t index) {
    if (index >= templates_.size())
        throw std::out_of_range("TemplateList::Remove");
    templates_.erase(templates_.begin() + std::ptrdiff_t(index));
}

}  // namespace corvane
