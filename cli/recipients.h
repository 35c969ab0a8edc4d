#pragma once

// Who a send goes to: the --to values resolved against the address book and
// the groups. "@GROUP" stands for the group's members in their stored order; a
// contact is found by its name (exactly as stored first, else ignoring case when
// one contact alone fits); anything else that is a number (digits, blanks, "+")
// is normalised with the default country code as the destination dialog does.

#include <QString>
#include <string>
#include <vector>

#include "storage/data_files.h"

namespace corvane::cli {

struct ResolvedRecipient {
    // What the log records as the recipient: the contact's name, or the number
    // in its normalised form. Windows-1252.
    std::string Name;
    // As handed to the send: the contact's stored number, or the normalised one.
    std::string Number;
    // The number the gateway gets (Number normalised).
    std::string Destination;
    // An earlier recipient has the same destination: it is not sent to again.
    bool Duplicate = false;
};

struct RecipientResolution {
    std::vector<ResolvedRecipient> Recipients;  // in the order given, groups expanded
    std::vector<std::string> Problems;          // one text (UTF-8) per problem found
};

// Resolves every value and names every problem: an unknown or ambiguous name or
// group, a contact without a usable number, a group member missing from the
// address book, an empty group.
RecipientResolution ResolveRecipients(const std::vector<QString>& values,
                                      const std::vector<std::string>& addressEntries,
                                      const DataList& groupList,
                                      const std::string& defaultCountryCode);

// True for a text of digits, blanks and "+" holding at least one digit.
bool LooksLikeNumber(const QString& text);

}  // namespace corvane::cli
