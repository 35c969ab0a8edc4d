#pragma once

// Personal messages: a text may hold the fields {name} (the recipient's name as
// the recipient list shows it; empty for a typed number) and {first} (the first
// word of that name), filled in for each recipient as the message goes out.
//
// A field is a brace, a word (a letter, then letters, digits or underscores) and
// a closing brace. Such a word other than "name" or "first" is an unknown field,
// which the send refuses rather than guess what was meant. Any other brace ("{",
// "}" alone, "{{", "{ name }") is plain text, sent as it is.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::string_view kNameField = "{name}";
inline constexpr std::string_view kFirstField = "{first}";

// The first word of a name: the text up to the first blank after any leading
// blanks (a blank being any byte of code 0 to 32).
std::string_view FirstWord(std::string_view name);

// A message text taken apart once, to be filled in for many recipients.
class PersonalText {
  public:
    explicit PersonalText(std::string_view text);

    // True when the text holds {name} or {first}.
    bool HasFields() const { return !fields_.empty(); }
    // The first field that is neither, as written ("{nmae}"); empty when none.
    const std::string& UnknownField() const { return unknownField_; }

    // The text with every field filled in for a recipient of this name; the
    // text itself when it holds no field.
    std::string Fill(std::string_view name) const;
    // The length of Fill(name), without building it.
    std::size_t FilledLength(std::string_view name) const;

  private:
    enum class Kind { Name, First };
    struct Field {
        std::size_t at;      // where it starts in text_
        std::size_t length;  // of the field as written
        Kind kind;
    };

    std::string text_;
    std::vector<Field> fields_;
    std::size_t nameFields_ = 0;
    std::size_t firstFields_ = 0;
    std::size_t plainLength_ = 0;  // text_ without its fields
    std::string unknownField_;
};

// The recipient whose filled-in text is longest (the first of them on a tie),
// and that length. For no names at all: the text filled in for an empty name.
struct LongestFill {
    std::size_t length = 0;
    std::size_t index = 0;  // into the names given
};
LongestFill LongestFilled(const PersonalText& text, const std::vector<std::string>& names);

// The names, in the order given, for whom the filled-in text is longer than `limit`.
std::vector<std::string> TooLongFor(const PersonalText& text, const std::vector<std::string>& names,
                                    std::size_t limit);

// Up to `shown` names joined by ", ", then " and <n> more" for the rest.
std::string NameList(const std::vector<std::string>& names, std::size_t shown);

// What the editor's counter shows. Without fields: the counter of the text
// alone, no note. With fields: the counter of the longest filled-in text and the
// note "longest: <name>" ("longest: a typed number" when nothing is selected).
// With an unknown field: "Unknown field {nmae}" in place of the counter.
struct CounterView {
    std::string counter;
    std::string note;  // empty: nothing to say beside the counter
};
CounterView MessageCounterView(std::string_view text, const std::vector<std::string>& names);

// The box of a text with an unknown field, naming it.
std::string UnknownFieldText(const std::string& field);
// The box of a text too long, filled in, for the recipients named.
std::string TooLongText(const std::vector<std::string>& names);

}  // namespace corvane
