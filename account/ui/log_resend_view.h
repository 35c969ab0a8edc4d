#pragma once

// Resend as the main window takes it: the logged recipients selected in its
// recipient list and the logged text in its editor. Nothing is sent.

#include <string>

namespace corvane {

class MemoEdit;
class SortedListBox;
struct LogResend;
struct RecipientLists;

// Makes the recipients of `resend` the selection of `listBox`, the recipient
// list `recipients` stands behind (contacts as the contacts they are, numbers as
// items of their own, added to both), and puts its text into `memo`, without
// the `signatureSuffix` Send adds itself. Recipients no longer in the address
// book are left out and named in a box.
void SelectResendRecipients(const LogResend& resend, RecipientLists& recipients,
                            const std::string& signatureSuffix, SortedListBox& listBox,
                            MemoEdit& memo);

}  // namespace corvane
