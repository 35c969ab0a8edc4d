#include "contacts/group_editing.h"

#include <QString>
#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "storage/recipient_lists.h"

namespace corvane {

namespace {

// Each Windows-1252 byte as the list boxes match it ignoring case: the byte of
// its case-folded character, or the byte itself where Windows-1252 has none
// (the micro sign, which folds to the Greek mu, matches only itself).
const std::array<char, 256>& CaseFolding() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folding{};
        for (std::size_t code = 0; code < folding.size(); ++code) {
            const char byte = static_cast<char>(code);
            const QString folded = ToQString(std::string_view(&byte, 1)).toCaseFolded();
            const std::string back = FromQString(folded);
            folding[code] = back.size() == 1 && ToQString(back) == folded ? back.front() : byte;
        }
        return folding;
    }();
    return table;
}

}  // namespace

std::string CaseBlindKey(std::string_view text) {
    const std::array<char, 256>& folding = CaseFolding();
    std::string key(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        key[i] = folding[static_cast<unsigned char>(text[i])];
    return key;
}

std::vector<std::string> GroupNames(const DataList& groupList) {
    std::vector<std::string> names;
    names.reserve(groupList.Count());
    for (const std::string& entry : groupList.Entries()) {
        std::vector<std::string> fields = SplitCommaText(entry);
        if (!fields.empty())
            names.push_back(std::move(fields.front()));
    }
    return names;
}

GroupMembership MembershipOf(const std::vector<std::string>& contactNames,
                             const DataList& groupList, const std::string& groupName) {
    // The contact names of each key as a chain in list order: `first` holds the
    // first name of the key still outside the group, `next` the one after each.
    // A member takes the first of its chain.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::unordered_map<std::string, std::size_t> first;
    first.reserve(contactNames.size());
    std::vector<std::size_t> next(contactNames.size(), kNone);
    for (std::size_t i = contactNames.size(); i-- > 0;) {
        auto [head, added] = first.try_emplace(CaseBlindKey(contactNames[i]), i);
        if (!added) {
            next[i] = head->second;
            head->second = i;
        }
    }

    GroupMembership lists;
    std::vector<bool> taken(contactNames.size(), false);
    const GroupIndex groups(groupList);
    for (const std::string& member : groups.Members(groupName)) {
        const auto found = first.find(CaseBlindKey(member));
        if (found == first.end() || found->second == kNone)
            continue;
        taken[found->second] = true;
        found->second = next[found->second];
        lists.inGroup.push_back(member);
    }
    lists.notInGroup.reserve(contactNames.size() - lists.inGroup.size());
    for (std::size_t i = 0; i < contactNames.size(); ++i) {
        if (!taken[i])
            lists.notInGroup.push_back(contactNames[i]);
    }
    return lists;
}

void StoreGroup(DataList& groupList, const std::string& groupName,
                const std::vector<std::string>& members) {
    std::vector<std::string> entries;
    entries.reserve(groupList.Count() + 1);
    for (const std::string& entry : groupList.Entries()) {
        const std::vector<std::string> fields = SplitCommaText(entry);
        if (fields.empty() || fields.front() != groupName)
            entries.push_back(entry);
    }
    if (!members.empty()) {
        std::vector<std::string> fields;
        fields.reserve(members.size() + 1);
        fields.push_back(groupName);
        fields.insert(fields.end(), members.begin(), members.end());
        entries.push_back(JoinCommaText(fields));
    }

    // As the list boxes order their texts; each text converted once.
    std::vector<QString> texts;
    texts.reserve(entries.size());
    for (const std::string& entry : entries)
        texts.push_back(ToQString(entry));
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&texts](std::size_t a, std::size_t b) {
        return QString::compare(texts[a], texts[b], Qt::CaseInsensitive) < 0;
    });
    std::vector<std::string> sorted;
    sorted.reserve(entries.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(entries[index]));
    groupList.Assign(std::move(sorted));
}

}  // namespace corvane
