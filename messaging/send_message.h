#pragma once

// One message handed to the gateway and recorded: the exchange that Send runs for
// each recipient, apart from any window. The caller shows the outcome.

#include <string>

#include "platform/notice.h"

namespace corvane {

class DataList;
class ServerChannel;

// How long Send waits for the gateway's answer to a message.
inline constexpr int kMessageReplySeconds = 30;
// The error of a message the gateway did not answer in time.
inline constexpr const char* kNoReplyText =
    "no reply from the server; the message may still have been sent";

struct MessageRequest {
    std::string Recipient;  // as the user picked it: a contact's name or the typed number
    std::string Number;     // as stored or typed; brought into international form here
    std::string Text;       // the editor's text
    std::string SignatureSuffix;
    int Priority = 1;
    std::string DefaultCountryCode;
    std::string SenderNumber;  // empty when none is verified
};

enum class MessageStatus {
    Accepted,     // the gateway answered 250; the entry is in the log and saved
    Refused,      // any other answer, or none in time
    LoginFailed,  // no logged-in connection; nothing was sent
};

struct MessageOutcome {
    MessageStatus Status = MessageStatus::LoginFailed;
    long MessageId = 0;      // the gateway's ID of an accepted message
    std::string ResultLine;  // "<Recipient> - Sent OK" or "<Recipient> - Error: <reply>"
    // What the window shows before anything else of this outcome, in order: what
    // the connection and the login told, what saving the log told.
    Notices Told;
    // The accepted message's log entry could not be saved (Told says why); it
    // stays in the list for the next save.
    bool LogNotSaved = false;
};

// Normalises the number, escapes the text with the signature, makes sure of a
// logged-in connection, sends the MESS line and reads the answer. An accepted
// message gets a QUEUED entry appended to `log`, which is saved at once into
// the folder the log was loaded from. The connection stays open for the next message, unless no
// answer came in time: then it is closed, so that a late answer can never be taken for the next
// message's, and the next message logs in afresh.
MessageOutcome SendOneMessage(ServerChannel& channel, DataList& log, const MessageRequest& request);

}  // namespace corvane
