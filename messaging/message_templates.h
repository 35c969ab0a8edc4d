#pragma once

// Message templates: named texts the user keeps for the editor, at most 100,
// their names unique ignoring case. Kept in the data file Templates.dat, one
// template an entry, as the comma text of two fields: the name and the text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr const char* kTemplateFileName = "Templates.dat";
inline constexpr std::size_t kMaxTemplates = 100;
inline constexpr std::size_t kTemplateNameLimit = 40;

struct MessageTemplate {
    std::string Name;
    std::string Text;
    bool operator==(const MessageTemplate&) const = default;
};

// Why a change to the list was refused; each has the text the user is shown.
enum class TemplateRefusal {
    EmptyName,
    NameTooLong,
    NameTaken,
    EmptyText,
    TextTooLong,
    TooMany,
};
std::string RefusalText(TemplateRefusal refusal);

class TemplateList {
  public:
    TemplateList() = default;

    // The templates of the data file's entries, sorted by name ignoring case.
    // An entry that is not a template the list could hold (not two fields, a
    // name or text it would refuse, a name taken by an earlier entry, or beyond
    // the hundredth) is set aside and counted.
    static TemplateList FromEntries(const std::vector<std::string>& entries);
    std::size_t SetAside() const { return setAside_; }

    // The entries to store: one comma text "name,text" per template, in order.
    std::vector<std::string> Entries() const;

    const std::vector<MessageTemplate>& Templates() const { return templates_; }
    std::size_t Count() const { return templates_.size(); }

    // Where the template of this name is, ignoring case.
    std::optional<std::size_t> IndexOf(std::string_view name) const;

    // Adds a template; the name is taken without its leading and trailing
    // blanks, the text with its line breaks as spaces. Returns where it went.
    std::optional<TemplateRefusal> Add(std::string_view name, std::string_view text,
                                       std::size_t* index = nullptr);
    // Gives the template at `index` another name (the same rules as Add; its
    // own name in another case is allowed). Returns where it went.
    std::optional<TemplateRefusal> Rename(std::size_t index, std::string_view name,
                                          std::size_t* newIndex = nullptr);
    void Remove(std::size_t index);

  private:
    std::optional<TemplateRefusal> CheckName(std::string_view name,
                                             std::optional<std::size_t> except) const;
    std::size_t Insert(MessageTemplate entry);

    std::vector<MessageTemplate> templates_;
    std::size_t setAside_ = 0;
};

// A template's text as the list keeps it: line breaks as spaces.
std::string TemplateText(std::string_view text);

}  // namespace corvane
