#include "messaging/send_message.h"

#include "contacts/data_files.h"
#include "messaging/number_rules.h"
#include "messaging/send_records.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "session/server_channel.h"

namespace corvane {

MessageOutcome SendOneMessage(ServerChannel& channel, DataList& log, const std::string& dataFolder,
                              const MessageRequest& request) {
    const std::string number = NormaliseNumber(request.Number, request.DefaultCountryCode);
    channel.ReceiveBuffer.clear();
    const std::string escaped =
        EscapeMessageText(ReplaceLineBreaks(request.Text + request.SignatureSuffix));
    const std::string messLine =
        BuildMessLine(request.Priority, number, escaped, request.SenderNumber);

    MessageOutcome outcome;
    if (!channel.OpenSession())
        return outcome;

    channel.SendLine(messLine);
    if (channel.ReadReplyCode(kMessageReplySeconds) == 250) {
        outcome.Status = MessageStatus::Accepted;
        outcome.MessageId = MessageIdOf(channel.LastReply);
        outcome.ResultLine = request.Recipient + " - Sent OK";
        log.Append(BuildLogEntry(outcome.MessageId, CurrentClock().LocalNow(), request.Recipient,
                                 escaped));
        SaveDataFile(log, dataFolder);
    } else if (channel.LastReply.empty() && !channel.IsShutDown()) {
        // No answer in time. One may still come, and must never be read as the
        // answer to a later command: this connection is done with.
        channel.CloseSocket();
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + kNoReplyText;
    } else {
        outcome.Status = MessageStatus::Refused;
        outcome.ResultLine = request.Recipient + " - Error: " + channel.LastReply;
    }
    return outcome;
}

}  // namespace corvane
