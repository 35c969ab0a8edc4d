#pragma once

// Resend as the main window takes it: the logged recipients selected in its
// recipient list and the logged text in its editor. Nothing is sent.

namespace corvane {

class MemoEdit;
class SortedListBox;
struct LogResend;
struct ProgramState;

// Makes the recipients of `resend` the selection of `listBox` (contacts as the
// contacts they are, numbers as items of their own) and puts its text into
// `memo`. Recipients no longer in the address book are left out and named in a
// box.
void SelectResendRecipients(ProgramState& state, const LogResend& resend, SortedListBox& listBox,
                            MemoEdit& memo);

}  // namespace corvane
