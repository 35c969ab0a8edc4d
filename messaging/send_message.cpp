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

MessageOutcome SendOneMessage(ServerChannel& channel, DataList& log,
                              const MessageRequest& request) {
    const std::string number = NormaliseNumber(request.Number, request.DefaultCountryCode);
    channel.DiscardUnread();
    const std::string escaped =
        EscapeMessageText(ReplaceLineBreaks(request.Text + request.SignatureSuffix));
    const std::string messLine =
        BuildMessLine(request.Priority, number, escaped, request.SenderNumber);

    MessageOutcome outcome;
    SessionOutcome session = channel.OpenSession();
    outcome.Told = std::move(session.Told);
    if (!session.Open())
        return outcome;

    channel.SendLine(messLine);
    const int reply = channel.ReadReplyCode(kMessageReplySeconds);
    AddNotices(outcome.Told, channel.TakeNotices());
    if (reply == 250) {
        outcome.Status = MessageStatus::Accepted;
        outcome.MessageId = MessageIdOf(channel.LastReply());
        outcome.ResultLine = request.Recipient + " - Sent OK";
        log.Append(BuildLogEntry(outcome.MessageId, CurrentClock().LocalNow(), request.Recipient,
                                 escaped));
        SaveOutcome saved = SaveDataFile(log);
        outcome.LogNotSaved = !saved.Saved();
        AddNotices(outcome.Told, std::move(saved.Told));
    } else if (channel.LastReply().empty() && !channel.IsShutDown()) {
        // No answer in time. One may still come, and must never be read as the
        // answer to a later command: this connection is done with.
        channel.CloseSocket();
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + kNoReplyText;
    } else {
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + channel.LastReply();
    }
    return outcome;
}

}  // namespace corvane
