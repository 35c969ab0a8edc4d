/*
 * Sends one message per resolved recipient over a single channel, hands each recipient's outcome
 * to the report callback as soon as it is known, and tallies it in a SendSummary. A stop signal, a
 * failed login or an accepted message that the log could not record sets Stopped, and every later
 * non-duplicate recipient is reported as an error without being sent. Gateway failures become
 * ServerFailure values through LoginFailure and ReplyFailure. After the loop the channel is quit
 * and the counts, together with what stopped the send, decide the exit status.
 */
#include "cli/send_run.h"

#include <csignal>

#include "cli/stop_request.h"
#include "messaging/send_message.h"
#include "session/reply_parsing.h"

namespace corvane::cli {

namespace {

// Any signal other than SIGTERM is reported as SIGINT, so a stop requested with another number
// still reads "stopped by SIGINT".
ServerFailure Interrupted(int signal) {
    return {signal == SIGTERM ? ExitStatus::Terminated : ExitStatus::Interrupted,
            signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"};
}

}  // namespace

const char* StatusWord(DeliveryStatus status) {
    switch (status) {
        case DeliveryStatus::Accepted:
            return "accepted";
        case DeliveryStatus::Refused:
            return "refused";
        case DeliveryStatus::Error:
            return "error";
        case DeliveryStatus::Duplicate:
            return "duplicate";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an int.
    return "error";
}

SendSummary SendMessages(ServerChannel& channel, const SendJob& job,
                         const std::function<void(const RecipientOutcome&)>& report) {
    SendSummary summary;
    // Each accepted message is appended to the log as it stands then, keeping
    // what another program appends meanwhile; the log is not read in first.
    DataList log(kLogFileName, job.DataFolder);
    // Only an unreadable log aborts, and it does so before the first recipient, so nothing has
    // been sent when CliError is thrown.
    const LoadOutcome loaded = OpenDataFileForAppending(log, job.DataFolder);
    if (loaded.Status == LoadStatus::Unreadable)
        throw CliError(ExitStatus::IoError, "the message log " + log.Path() + " cannot be read: " +
                                                loaded.Error + "; nothing sent");
    // The first failure of a message that did not get through, for the exit
    // status when no message did.
    std::optional<ExitStatus> firstFailure;

    for (const ResolvedRecipient& recipient : job.Recipients) {
        RecipientOutcome outcome;
        outcome.Recipient = &recipient;
        // A duplicate is reported and counted without contacting the gateway. This check comes
        // before the stop check, so duplicates are reported as duplicates even after the send has
        // stopped.
        if (recipient.Duplicate) {
            outcome.Status = DeliveryStatus::Duplicate;
            ++summary.Duplicates;
            report(outcome);
            continue;
        }
        // The signal is read once per recipient, before its exchange, so one arriving mid-message
        // takes effect at the next recipient. Only the first stop is kept, because Stopped is set
        // only while it is empty.
        if (!summary.Stopped && StopSignal() != 0)
            summary.Stopped = Interrupted(StopSignal());
        // Whatever set Stopped (a signal, a refused login, a log that cannot be written), each
        // remaining recipient keeps the default Error status, with the stop's text.
        if (summary.Stopped) {
            outcome.Error = "not sent: " + summary.Stopped->Text;
            ++summary.Errors;
            report(outcome);
            continue;
        }

        MessageRequest request;
        request.Recipient = recipient.Name;
        request.Number = recipient.Number;
        request.Text = job.Text;
        request.SignatureSuffix = job.SignatureSuffix;
        request.DefaultCountryCode = job.DefaultCountryCode;
        request.SenderNumber = job.SenderNumber;
        MessageOutcome sent = SendOneMessage(channel, log, request);
        outcome.Told = std::move(sent.Told);
        // The reply is taken from the channel right after the exchange, so the outcome and the
        // failure mapping below see that message's last line.
        outcome.Reply = channel.LastReply();

        switch (sent.Status) {
            case MessageStatus::Accepted:
                outcome.Status = DeliveryStatus::Accepted;
                outcome.MessageId = sent.MessageId;
                ++summary.Accepted;
                // The message still counts as accepted; only the recipients after it go unsent.
                if (sent.LogNotSaved) {
                    // Accepted but not recorded: the next message would be lost
                    // to the log as well.
                    summary.Stopped = ServerFailure{
                        ExitStatus::IoError,
                        "Log.dat in " + job.DataFolder + " cannot be written; message " +
                            std::to_string(sent.MessageId) + " was accepted but is not in the log"};
                }
                break;
            case MessageStatus::LoginFailed: {
                const ServerFailure failure = LoginFailure(sent.Session, outcome.Reply);
                outcome.Error = failure.Text;
                ++summary.Errors;
                // value_or keeps an earlier failure's status; only the first failure decides the
                // exit status.
                firstFailure = firstFailure.value_or(failure.Status);
                summary.Stopped = failure;
                break;
            }
            case MessageStatus::Refused:
                // A line carrying a reply code is the gateway's refusal and the send goes on. An
                // empty line or one without a code is an error, recorded once in FirstFailure, and
                // the send also goes on.
                if (!outcome.Reply.empty() && ReplyCodeOf(outcome.Reply) != 0) {
                    outcome.Status = DeliveryStatus::Refused;
                    ++summary.Refused;
                } else {
                    const ServerFailure failure = ReplyFailure(outcome.Reply);
                    outcome.Error = failure.Text;
                    ++summary.Errors;
                    firstFailure = firstFailure.value_or(failure.Status);
                    if (!summary.FirstFailure)
                        summary.FirstFailure = failure;
                }
                break;
        }
        report(outcome);
    }

    // Called however the loop ended, including after a stop.
    channel.Quit();

    // Duplicates are not expected to be sent. Example: 5 recipients with 1 duplicate and 4
    // accepted gives toSend 4 and status Ok.
    const std::size_t toSend = job.Recipients.size() - summary.Duplicates;
    // A signal or a log failure decides the status whatever was accepted. A stop from a refused
    // login does not, so its status only comes through firstFailure when nothing was accepted or
    // refused.
    if (summary.Stopped && (summary.Stopped->Status == ExitStatus::Interrupted ||
                            summary.Stopped->Status == ExitStatus::Terminated ||
                            summary.Stopped->Status == ExitStatus::IoError)) {
        summary.Status = summary.Stopped->Status;
    } else if (summary.Accepted == toSend) {
        summary.Status = ExitStatus::Ok;
    } else if (summary.Accepted > 0 || summary.Refused > 0) {
        summary.Status = ExitStatus::PartlyFailed;
    } else {
        // Nothing got through: the first failure's status. PartlyFailed stands in when no failure
        // was recorded.
        summary.Status = firstFailure.value_or(ExitStatus::PartlyFailed);
    }
    return summary;
}

}  // namespace corvane::cli
