#pragma once

// The sending of one corvane-cli send: the desktop program's own exchange for
// each message (SendOneMessage: login, MESS, the reply, the log entry), over
// one session for all recipients, stopping where the desktop program stops
// (the login fails) and where a script must not go on: the log cannot record
// an accepted message, or SIGINT or SIGTERM asked to stop. Each recipient's
// outcome is handed out as soon as it is known.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/recipients.h"
#include "cli/server_failure.h"
#include "session/server_channel.h"
#include "settings/app_settings.h"
#include "storage/data_files.h"

namespace corvane::cli {

enum class DeliveryStatus { Accepted, Refused, Error, Duplicate };

// "accepted", "refused", "error", "duplicate".
const char* StatusWord(DeliveryStatus status);

struct RecipientOutcome {
    const ResolvedRecipient* Recipient = nullptr;
    DeliveryStatus Status = DeliveryStatus::Error;
    long MessageId = 0;  // of an accepted message
    std::string Reply;   // the gateway's reply line (Windows-1252); empty when none came
    std::string Error;   // why an error: what failed, or why it was not sent (UTF-8)
    // What the exchange had to tell the user (socket errors, a refused login, a
    // log that could not be saved), before this outcome.
    Notices Told;
};

struct SendJob {
    std::vector<ResolvedRecipient> Recipients;
    std::string Text;             // Windows-1252, checked
    std::string SignatureSuffix;  // empty with --no-signature
    std::string SenderNumber;
    std::string DefaultCountryCode;
    std::string DataFolder;
};

struct SendSummary {
    std::size_t Accepted = 0;
    std::size_t Refused = 0;
    std::size_t Errors = 0;
    std::size_t Duplicates = 0;
    // What stopped the send before its last recipient, if anything.
    std::optional<ServerFailure> Stopped;
    // The first message that failed without stopping the send (no reply, a
    // reply that makes no sense), if any.
    std::optional<ServerFailure> FirstFailure;
    ExitStatus Status = ExitStatus::Ok;
};

// Throws CliError (74) before anything is sent when the log cannot be read.
SendSummary SendMessages(ServerChannel& channel, const SendJob& job,
                         const std::function<void(const RecipientOutcome&)>& report);

}  // namespace corvane::cli
