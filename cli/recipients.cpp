/*
 * Turns the recipients given to a command into destination numbers, using the address-book entries
 * and the group list. ResolveRecipients builds one Resolver, which indexes contacts and group
 * names, and then feeds it each value in order. @NAME expands a group; a name finds a contact
 * exactly and then ignoring case; text of digits, spaces and plus signs is taken as a number.
 * Every outcome goes into one RecipientResolution: the recipients in the order found, each marked
 * Duplicate when its destination came earlier, and problems as UTF-8 text, so a bad value does not
 * stop the others.
 */
#include "cli/recipients.h"

#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "cli/output.h"
#include "platform/ascii_text.h"
#include "platform/win1252.h"
#include "storage/comma_text.h"
#include "storage/phone_number.h"
#include "storage/recipient_lists.h"

namespace corvane::cli {

namespace {

struct Contact {
    std::string name;
    std::string number;
};

// Stored names are Windows-1252, while problem texts are UTF-8, so names are converted before they
// are quoted.
std::string Quoted(const std::string& cp1252) {
    return "'" + Utf8(cp1252) + "'";
}

// Names as the list boxes compare them: ignoring case.
bool SameIgnoringCase(const std::string& a, const QString& b) {
    return QString::compare(ToQString(a), b, Qt::CaseInsensitive) == 0;
}

class Resolver {
  public:
    // The first field of an address entry is the name, and the second, when present, the number.
    // An entry with no fields is skipped. emplace keeps the index of the first entry of a repeated
    // name.
    Resolver(const std::vector<std::string>& addressEntries, const DataList& groupList,
             const std::string& countryCode)
        : groups_(groupList), countryCode_(countryCode) {
        for (const std::string& entry : addressEntries) {
            std::vector<std::string> fields = SplitCommaText(entry, 2);
            if (fields.empty())
                continue;
            Contact contact{fields[0], fields.size() > 1 ? fields[1] : std::string()};
            contactIndex_.emplace(contact.name, contacts_.size());
            contacts_.push_back(std::move(contact));
        }
        // groupNames_ holds each group name once, in list order, for the case-insensitive search.
        std::set<std::string> seen;
        for (const std::string& entry : groupList.Entries()) {
            std::vector<std::string> fields = SplitCommaText(entry, 1);
            if (!fields.empty() && seen.insert(fields[0]).second)
                groupNames_.push_back(fields[0]);
        }
    }

    void Resolve(const QString& value) {
        if (value.startsWith('@')) {
            ResolveGroup(value.mid(1));
            return;
        }
        const std::string name = FromQString(value);
        // Only a value Windows-1252 can hold is looked up as a contact name. Any other value goes
        // straight to the number test.
        if (IsWindows1252Text(value)) {
            // The first entry of that name, as the recipient list finds it.
            if (const auto at = contactIndex_.find(name); at != contactIndex_.end()) {
                AddContact(contacts_[at->second], {});
                return;
            }
            std::vector<std::size_t> fits;
            std::set<std::string> fittingNames;
            for (std::size_t i = 0; i < contacts_.size(); ++i) {
                // fittingNames counts equal stored names once. With "Anna" and "anna" both stored,
                // the value "ANNA" fits two names and is reported as ambiguous.
                if (SameIgnoringCase(contacts_[i].name, value) &&
                    fittingNames.insert(contacts_[i].name).second)
                    fits.push_back(i);
            }
            if (fits.size() == 1) {
                AddContact(contacts_[fits[0]], {});
                return;
            }
            if (fits.size() > 1) {
                Problem("'" + value.toStdString() + "' fits several contacts: " +
                        NameList(fittingNames) + "; give the name as stored");
                return;
            }
        }
        if (LooksLikeNumber(value)) {
            // Trimmed and normalised as the destination dialog takes a typed number.
            const std::string number = NormaliseNumber(TrimControls(name), countryCode_);
            Add({number, number, NormaliseNumber(number, countryCode_)});
            return;
        }
        Problem("unknown recipient '" + value.toStdString() +
                "': no contact of that name, and not a number (a group is @NAME)");
    }

    RecipientResolution Take() { return std::move(result_); }

  private:
    void ResolveGroup(const QString& groupName) {
        const std::string name = FromQString(groupName);
        if (IsWindows1252Text(groupName) && groups_.Contains(name)) {
            ExpandGroup(name);
            return;
        }
        // The set counts a name once, so an ambiguity needs two stored names that differ only in
        // case.
        std::set<std::string> fits;
        for (const std::string& known : groupNames_) {
            if (SameIgnoringCase(known, groupName))
                fits.insert(known);
        }
        if (fits.size() == 1) {
            ExpandGroup(*fits.begin());
        } else if (fits.empty()) {
            Problem("unknown group '" + groupName.toStdString() + "'");
        } else {
            Problem("'@" + groupName.toStdString() + "' fits several groups: " + NameList(fits) +
                    "; give the name as stored");
        }
    }

    void ExpandGroup(const std::string& groupName) {
        // A group that names a group (its item text) takes that one's members,
        // once: a group within itself adds nothing more.
        if (!expanding_.insert(groupName).second)
            return;
        // added counts every non-empty member, even one that only produced a problem, so "has no
        // members" means the group has no non-empty member at all.
        std::size_t added = 0;
        for (const std::string& member : groups_.Members(groupName)) {
            if (member.empty())
                continue;
            ++added;
            if (const auto at = contactIndex_.find(member); at != contactIndex_.end()) {
                AddContact(contacts_[at->second], groupName);
            } else if (IsGroupItem(member) && groups_.Contains(GroupNameOf(member))) {
                ExpandGroup(GroupNameOf(member));
            } else {
                Problem("group " + Quoted(groupName) + ": member " + Quoted(member) +
                        " is not in the address book");
            }
        }
        if (added == 0)
            Problem("group " + Quoted(groupName) + " has no members");
        // The name is erased after expansion, so expanding_ guards only the chain in progress. A
        // group reached again later, such as @A given twice, expands again, and its recipients are
        // then marked Duplicate.
        expanding_.erase(groupName);
    }

    void AddContact(const Contact& contact, const std::string& group) {
        const std::string where =
            group.empty() ? std::string() : " (in group " + Quoted(group) + ")";
        const std::string destination = NormaliseNumber(contact.number, countryCode_);
        // A contact whose number normalises to empty is reported, not added, so it never enters
        // destinations_.
        if (destination.empty()) {
            Problem("contact " + Quoted(contact.name) + where + " has no number");
            return;
        }
        Add({contact.name, contact.number, destination});
    }

    void Add(ResolvedRecipient recipient) {
        // The first recipient with a destination is not a duplicate, and every later one with the
        // same destination is. All of them are still appended.
        recipient.Duplicate = !destinations_.insert(recipient.Destination).second;
        result_.Recipients.push_back(std::move(recipient));
    }

    void Problem(std::string text) { result_.Problems.push_back(std::move(text)); }

    static std::string NameList(const std::set<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + Quoted(name);
        return text;
    }

    std::vector<Contact> contacts_;
    std::unordered_map<std::string, std::size_t> contactIndex_;  // first entry of each name
    GroupIndex groups_;
    std::vector<std::string> groupNames_;
    std::string countryCode_;
    std::unordered_set<std::string> destinations_;
    std::set<std::string> expanding_;
    RecipientResolution result_;
};

}  // namespace

// True only with at least one digit and nothing but digits, spaces and '+': "+44 20" passes; "+ ",
// "12-34" and "" do not.
bool LooksLikeNumber(const QString& text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ' && c != '+')
            return false;
    }
    return digit;
}

RecipientResolution ResolveRecipients(const std::vector<QString>& values,
                                      const std::vector<std::string>& addressEntries,
                                      const DataList& groupList,
                                      const std::string& defaultCountryCode) {
    // One Resolver serves all values, so duplicates are found across the whole command line, and
    // problems keep the order of the values.
    Resolver resolver(addressEntries, groupList, defaultCountryCode);
    for (const QString& value : values)
        resolver.Resolve(value);
    return resolver.Take();
}

}  // namespace corvane::cli
