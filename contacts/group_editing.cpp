#include "contacts/group_editing.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <deque>
#include <numeric>

#include "contacts/comma_text.h"
#include "contacts/recipient_lists.h"
#include "platform/win1252.h"

namespace corvane {

namespace {

// Two texts the list boxes take for the same name have the same key.
QString CaseBlindKey(const std::string& text) {
    return ToQString(text).toCaseFolded();
}

}  // namespace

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
    // The positions of the contact names under each key, first first: a member
    // takes the first one still outside the group.
    QHash<QString, std::deque<std::size_t>> byKey;
    byKey.reserve(static_cast<qsizetype>(contactNames.size()));
    for (std::size_t i = 0; i < contactNames.size(); ++i)
        byKey[CaseBlindKey(contactNames[i])].push_back(i);

    GroupMembership lists;
    std::vector<bool> taken(contactNames.size(), false);
    const GroupIndex groups(groupList);
    for (const std::string& member : groups.Members(groupName)) {
        const auto found = byKey.find(CaseBlindKey(member));
        if (found == byKey.end() || found->empty())
            continue;
        taken[found->front()] = true;
        found->pop_front();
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
