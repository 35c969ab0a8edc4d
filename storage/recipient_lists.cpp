/*
 * Builds the lookup lists behind the recipient list and expands selected groups into rows of their
 * members. BuildRecipientLists fills three vectors and a private map from item text to first
 * position, which IndexOf and NumberOf read; AddNumberItem appends to the same map and vectors.
 * GroupIndex splits the group list once into name-to-members. ExpandSelectedGroups uses that index
 * together with NumberOf to replace each selected group row by the rows of its members.
 */
#include "storage/recipient_lists.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "storage/comma_text.h"

namespace corvane {

std::optional<std::size_t> RecipientLists::IndexOf(const std::string& name) const {
    const auto found = firstIndex_.find(name);
    if (found == firstIndex_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> RecipientLists::NumberOf(const std::string& name) const {
    const auto index = IndexOf(name);
    if (!index)
        return std::nullopt;
    return RecipientNumbers[*index];
}

void RecipientLists::AddNumberItem(const std::string& number) {
    // emplace fails when the text already has a position, so nothing is appended and the two
    // parallel vectors keep equal length.
    if (!firstIndex_.emplace(number, RecipientNames.size()).second)
        return;
    RecipientNames.push_back(number);
    RecipientNumbers.push_back(number);
}

RecipientLists BuildRecipientLists(const DataList& groupList, const DataList& addressList) {
    RecipientLists lists;
    auto add = [&lists](std::string name, std::string number) {
        // emplace keeps the first position of a name that comes again.
        lists.firstIndex_.emplace(name, lists.RecipientNames.size());
        lists.RecipientNames.push_back(std::move(name));
        lists.RecipientNumbers.push_back(std::move(number));
    };
    for (const std::string& entry : groupList.Entries()) {
        std::vector<std::string> fields = SplitCommaText(entry);
        if (fields.empty())
            continue;
        // Groups are added before contacts, so on equal text the group's position is the one the
        // map keeps.
        add(GroupItemText(fields[0]), kGroupNumber);
    }
    for (const std::string& entry : addressList.Entries()) {
        std::vector<std::string> fields = SplitCommaText(entry);
        if (fields.size() < 2)
            continue;
        // AddressNames takes its copy before the name is moved into add.
        lists.AddressNames.push_back(fields[0]);
        add(std::move(fields[0]), std::move(fields[1]));
    }
    return lists;
}

GroupIndex::GroupIndex(const DataList& groupList) {
    for (const std::string& entry : groupList.Entries()) {
        std::vector<std::string> fields = SplitCommaText(entry);
        if (fields.empty())
            continue;
        // operator[] creates the entry on first sight. A group listed twice therefore gets both
        // entries' members appended in list order, and a name with no members still gets an empty
        // list.
        std::vector<std::string>& members = members_[fields[0]];
        members.insert(members.end(), std::make_move_iterator(fields.begin() + 1),
                       std::make_move_iterator(fields.end()));
    }
}

const std::vector<std::string>& GroupIndex::Members(const std::string& groupName) const {
    // A static empty vector lets an unknown name return a reference that outlives the call.
    static const std::vector<std::string> kNone;
    const auto found = members_.find(groupName);
    return found == members_.end() ? kNone : found->second;
}

bool GroupIndex::Contains(const std::string& groupName) const {
    return members_.contains(groupName);
}

std::string GroupItemText(const std::string& groupName) {
    return " " + groupName;
}

std::string GroupNameOf(const std::string& groupItemText) {
    // min keeps substr from throwing on an empty text: "" and " " both give "".
    return groupItemText.substr(std::min<std::size_t>(1, groupItemText.size()));
}

void ExpandSelectedGroups(const std::vector<std::string>& items, std::vector<bool>& selected,
                          const RecipientLists& recipients, const DataList& groupList) {
    // The first (lowest) row of each item text, so that a group of thousands
    // selects its members without a scan of the list per member.
    std::unordered_map<std::string_view, std::size_t> firstRow;
    firstRow.reserve(items.size());
    // Walks the rows from last to first, so each later write sets a lower row and the first row of
    // each text remains. For example, {"Ann","Bob","Ann"} leaves Ann at 0. The string_views point
    // into items, which outlives the map.
    for (std::size_t row = items.size(); row-- > 0;)
        firstRow[items[row]] = row;
    const GroupIndex groups(groupList);

    for (std::size_t i = 0; i < items.size(); ++i) {
        // Rows are visited in ascending order, so a group row selected by an earlier expansion is
        // expanded in turn only when it lies after the current row.
        if (!selected[i] || recipients.NumberOf(items[i]).value_or("") != kGroupNumber)
            continue;
        // The group row is cleared before its members are set, so a group that lists its own item
        // text ends up selected again.
        selected[i] = false;
        for (const std::string& member : groups.Members(GroupNameOf(items[i]))) {
            const auto found = firstRow.find(member);
            if (found != firstRow.end())
                selected[found->second] = true;
        }
    }
}

}  // namespace corvane
