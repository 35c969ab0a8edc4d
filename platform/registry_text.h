#pragma once

// The text form of the per-user registry file: the Windows registry export format
// ("REGEDIT4"), so the user can read and edit it or carry values over from a
// Windows export. Values are Windows-1252 byte strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

enum class RegistryType {
    String,   // "text"; also hex(1) and hex(2) as exported by Windows
    Integer,  // dword:0000000a
    Binary,   // hex:01,02
    Other,    // any other type Windows exports (hex(7), hex(b), ...): kept as written, never read
};

struct RegistryValue {
    std::string name;  // empty for the key's default value, written "@"
    RegistryType type = RegistryType::String;
    std::string data;          // the text, the bytes, or for Other the text after "="
    std::uint32_t number = 0;  // the Integer value
};

// Positions in a list by name, the names matched without regard to ASCII case as
// Windows matches key and value names; built when first asked and kept up to date
// by the list's own additions, so a file of many keys is read in linear time.
class RegistryNameIndex {
  public:
    template <typename Item, typename NameOf>
    std::size_t Find(const std::vector<Item>& items, std::string_view name, NameOf nameOf) {
        // A short list is quicker to look through than to index.
        if (items.size() <= kLinearLimit) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (SameName(nameOf(items[i]), name))
                    return i;
            }
            return items.size();
        }
        if (built_ != items.size()) {
            positions_.clear();
            for (std::size_t i = 0; i < items.size(); ++i)
                positions_.emplace(nameOf(items[i]), i);
            built_ = items.size();
        }
        const auto found = positions_.find(name);
        return found == positions_.end() ? items.size() : found->second;
    }
    // Records that the item at `position`, named `name`, was appended.
    void Added(std::string_view name, std::size_t position) {
        if (built_ == position && position > kLinearLimit) {
            positions_.emplace(name, position);
            built_ = position + 1;
        }
    }
    // The list lost an item: positions are rebuilt at the next look-up.
    void Forget() {
        positions_.clear();
        built_ = 0;
    }

  private:
    static constexpr std::size_t kLinearLimit = 16;
    static bool SameName(std::string_view a, std::string_view b);
    // Hashing and comparing without regard to ASCII case, and without making a
    // folded copy of the name for every look-up.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
    };
    std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual> positions_;
    std::size_t built_ = 0;
};

struct RegistryKey {
    std::string path;  // the header without brackets: "HKEY_CURRENT_USER\Software\..."
    std::vector<RegistryValue> values;

    // Key and value names are matched without regard to ASCII case, as Windows does.
    RegistryValue* FindValue(std::string_view name);
    const RegistryValue* FindValue(std::string_view name) const;
    // Replaces the value of the same name in place, or appends it.
    void SetValue(RegistryValue value);
    // Removes the value of that name; false when there was none.
    bool RemoveValue(std::string_view name);

  private:
    mutable RegistryNameIndex index_;
};

struct RegistryDocument {
    std::vector<RegistryKey> keys;

    RegistryKey* FindKey(std::string_view path);
    const RegistryKey* FindKey(std::string_view path) const;
    // The key of that path, appended empty when it is not there yet.
    RegistryKey& AddKey(std::string_view path);

  private:
    mutable RegistryNameIndex index_;
};

// What a parse made of a file: the document, and whether it understood all of it
// (every line read, and a file that is the format at all). A file not wholly
// understood must not be written over without keeping the original.
struct RegistryParse {
    RegistryDocument document;
    bool complete = true;
};

// Reads REGEDIT4 text, and Windows' "Version 5.00" exports (UTF-16 or UTF-8 files,
// hex values continued over lines ending in a backslash). Blank lines, ';' comments
// and either line end are accepted; a line that cannot be read is skipped, as are
// deletion entries. A key given twice is merged; a value given twice keeps the last.
RegistryDocument ParseRegistryText(std::string_view text);
RegistryParse ParseRegistryFile(std::string_view text);

// Writes REGEDIT4 text with LF line ends and a blank line before every key. A string
// holding a line break or a zero byte, which a quoted string cannot carry, is written
// as hex(1) bytes with a closing zero byte, the way Windows exports such a string.
std::string FormatRegistryText(const RegistryDocument& document);

// True when `name` can stand in the text: no zero byte and no line break.
bool IsWritableRegistryName(std::string_view name);

}  // namespace corvane
