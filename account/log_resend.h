#pragma once

// Sending a logged message again: the rows the user picked in the log become
// the main window's recipients and the first row's text its message, for the
// user to look at and send.

#include <string>
#include <vector>

namespace corvane {

class DataList;
struct RecipientLists;

// What the log window hands to the main window.
struct LogResend {
    std::vector<std::string> recipients;  // field 5 of each row, in row order
    std::string message;                  // field 6 of the first row, as logged
};

// The rows' recipients and the first row's message; empty for no rows.
LogResend ResendOfEntries(const DataList& log, const std::vector<std::size_t>& entries);

// Where each recipient goes in the main window.
struct ResendPlan {
    std::vector<std::string> contacts;  // recipient list items to select
    std::vector<std::string> numbers;   // numbers sent to as typed: items to add and select
    std::vector<std::string> missing;   // contacts no longer in the address book
    std::string text;                   // for the editor
};

// A recipient that is a contact in the recipient list selects that contact; one
// that is a number (digits only) becomes a number item; anything else was a
// contact since removed. Each recipient once, in the order given. The text is the
// message as typed, without the signature the program adds itself
// (`signatureSuffix`, when the message ends with it), so that Send does not add
// it twice.
ResendPlan PlanResend(const LogResend& resend, const RecipientLists& recipients,
                      const std::string& signatureSuffix);

}  // namespace corvane
