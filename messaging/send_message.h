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
    // the connection and the login told, what saving the log told (a copy kept).
    Notices Told;
    // The accepted message's log entry could not be saved (Told says so); it
    // stays in the list for the next save. LogError says why, in the system's
    // words, for a window that tells it with the message (NotRecordedText).
    bool LogNotSaved = false;
    std::string LogError;
    // The connection this message was to go on had answered out of step (lines
    // waiting unread before the MESS line): the answer the previous message got
    // on it may have been another's. It was given up; this message logged in afresh.
    bool PreviousOutOfStep = false;
};

// What a window may look at while SendOneMessage runs: whether the message has
// gone to the gateway and its answer is awaited.
struct MessageProgress {
    bool InFlight = false;
};

// Before a command on a connection that has answered before: complete lines
// waiting unread mean its answers are out of step with the commands, and the
// next line read would answer an earlier command. Then the lines are dropped and
// the connection closed, so that the next command logs in afresh; true then.
bool GiveUpIfOutOfStep(ServerChannel& channel);

// The result line of a message whose answer came on a connection found out of
// step afterwards: its answer, and for an accepted message its ID, may be wrong.
std::string OutOfStepResultLine(const std::string& resultLine, MessageStatus status);

// What the user is told about an accepted message whose log entry could not be saved.
std::string NotRecordedText(const std::string& recipient, long messageId,
                            const std::string& logFileName, const std::string& error);

// Normalises the number, escapes the text with the signature, makes sure of a
// logged-in connection, sends the MESS line and reads the answer. An accepted
// message gets a QUEUED entry appended to `log`, which is saved at once into
// the folder the log was loaded from. The connection stays open for the next message, unless no
// answer came in time: then it is closed, so that a late answer can never be taken for the next
// message's, and the next message logs in afresh. A connection found out of step before the
// MESS line (GiveUpIfOutOfStep) is given up the same way. `progress`, when given, shows the
// message in flight from the MESS line until its answer is read.
MessageOutcome SendOneMessage(ServerChannel& channel, DataList& log, const MessageRequest& request,
                              MessageProgress* progress = nullptr);

}  // namespace corvane
