/*
 * Runs one message's exchange with the gateway: it checks that the connection is in step, builds
 * the MESS line, logs in when needed and reads the answer. For an accepted message it appends a
 * log entry and saves it. The outcome carries the status, result line, notices and flags, and the
 * caller decides what is shown.
 */
#include "messaging/send_message.h"

#include "messaging/number_rules.h"
#include "messaging/send_records.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "session/server_channel.h"
#include "storage/data_files.h"
#include "storage/log_entry.h"
#include "storage/phone_number.h"

namespace corvane {

bool GiveUpIfOutOfStep(ServerChannel& channel) {
    if (!channel.HasUnreadLines())
        return false;
    channel.DiscardUnread();
    channel.CloseSocket();
    return true;
}

// Only an accepted message has an ID that a lagging answer could have mixed up; any other status
// gets the general warning.
std::string OutOfStepResultLine(const std::string& resultLine, MessageStatus status) {
    if (status == MessageStatus::Accepted)
        return resultLine +
               " (the server answered out of step: the message ID in the log may be wrong)";
    return resultLine + " (the server answered out of step: this answer may be wrong)";
}

std::string NotRecordedText(const std::string& recipient, long messageId,
                            const std::string& logFileName, const std::string& error) {
    return "The message to " + recipient + " was sent (message ID " + std::to_string(messageId) +
           ") but could not be recorded in " + logFileName + ": " + error;
}

MessageOutcome SendOneMessage(ServerChannel& channel, DataList& log, const MessageRequest& request,
                              MessageProgress* progress) {
    MessageOutcome outcome;
    // A line too many from the server would answer this message in place of its
    // own answer, and every later one with the one before's.
    outcome.PreviousOutOfStep = GiveUpIfOutOfStep(channel);
    const std::string number = NormaliseNumber(request.Number, request.DefaultCountryCode);
    channel.DiscardUnread();
    // The signature is added before line breaks become spaces and the text is escaped, so it is
    // sent and logged the same way as the text.
    const std::string escaped =
        EscapeMessageText(ReplaceLineBreaks(request.Text + request.SignatureSuffix));
    const std::string messLine =
        BuildMessLine(request.Priority, number, escaped, request.SenderNumber);

    // The connection's and login's notices are kept even when the session fails; the status then
    // stays LoginFailed, its default.
    SessionOutcome session = channel.OpenSession();
    outcome.Told = std::move(session.Told);
    if (!session.Open())
        return outcome;

    channel.SendLine(messLine);
    if (progress != nullptr)
        progress->InFlight = true;
    const int reply = channel.ReadReplyCode(kMessageReplySeconds);
    if (progress != nullptr)
        progress->InFlight = false;
    AddNotices(outcome.Told, channel.TakeNotices());
    // 250 is the acceptance: the ID is read from that reply, and the log entry holds the escaped
    // text as sent, not the editor's.
    if (reply == 250) {
        outcome.Status = MessageStatus::Accepted;
        outcome.MessageId = MessageIdOf(channel.LastReply());
        outcome.ResultLine = request.Recipient + " - Sent OK";
        log.Append(BuildLogEntry(outcome.MessageId, CurrentClock().LocalNow(), request.Recipient,
                                 escaped));
        SaveOutcome saved = SaveDataFile(log);
        // The entry stays appended when saving fails, so a later save may still write it.
        outcome.LogNotSaved = !saved.Saved();
        outcome.LogError = saved.Error;
        AddNotices(outcome.Told, std::move(saved.Told));
    } else if (channel.LastReply().empty() && !channel.IsShutDown()) {
        // No answer in time. One may still come, and must never be read as the
        // answer to a later command: this connection is done with.
        channel.CloseSocket();
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + kNoReplyText;
    } else {
        // Any other code, or an empty reply once the channel is shut down, is a refusal worded
        // with the server's reply.
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + channel.LastReply();
    }
    return outcome;
}

}  // namespace corvane
