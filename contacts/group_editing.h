#pragma once

// The group editor without its window: the group names it offers, the two lists
// it shows for a group (contacts not in the group, and the members), and the
// save of one group. Group names match byte for byte; a stored member finds its
// contact ignoring case, as the editor's list boxes search.

#include <string>
#include <string_view>
#include <vector>

#include "storage/data_files.h"

namespace corvane {

// A key under which two texts are the same when the list boxes take them for
// the same name ignoring case, as a byte string: each byte folded to its small
// letter where it has one.
std::string CaseBlindKey(std::string_view text);

// Field 1 of every group entry, in list order; entries without fields are passed over.
std::vector<std::string> GroupNames(const DataList& groupList);

// The editor's two lists for one group.
struct GroupMembership {
    std::vector<std::string> notInGroup;  // contact names, in the order given
    std::vector<std::string> inGroup;     // members as stored in the group, in stored order
};

// Starts with every name of `contactNames` outside the group; then each member
// stored for `groupName` (in every entry whose field 1 is exactly that name)
// takes the first remaining contact name equal to it ignoring case into the
// group, listed as the member is stored. A member with no such contact left (its
// contact was deleted) is not shown. Linear in the names and members.
GroupMembership MembershipOf(const std::vector<std::string>& contactNames,
                             const DataList& groupList, const std::string& groupName);

// Replaces every entry of `groupName` (exact match) by one entry of the group's
// members, or by none when there is no member, then sorts the list comparing
// whole entry texts ignoring case. Entries without fields are kept as they are.
void StoreGroup(DataList& groupList, const std::string& groupName,
                const std::vector<std::string>& members);

}  // namespace corvane
