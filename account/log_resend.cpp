/*
 * Turns log rows the user picked into what the main window can send again. ResendOfEntries
 * collects each row's recipient and the first row's message, skipping indexes past the log's end.
 * PlanResend sorts each distinct, non-empty recipient into contacts, plain numbers or missing
 * names. It also unescapes the message and strips a trailing signature.
 */
#include "account/log_resend.h"

#include <algorithm>
#include <set>

#include "account/message_log.h"
#include "storage/comma_text.h"
#include "storage/data_files.h"
#include "storage/recipient_lists.h"
#include "messaging/number_rules.h"

namespace corvane {

namespace {

bool IsNumberText(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LogResend ResendOfEntries(const DataList& log, const std::vector<std::size_t>& entries) {
    LogResend resend;
    for (const std::size_t index : entries) {
        if (index >= log.Count())
            continue;
        std::vector<std::string> fields = SplitCommaText(log[index], kLogFieldCount);
        fields.resize(kLogFieldCount);
        // The message comes from the first row inside the log. Skipped indexes do not count,
        // because recipients is still empty until one is taken.
        if (resend.recipients.empty())
            resend.message = fields[kLogMessage];
        resend.recipients.push_back(std::move(fields[kLogRecipient]));
    }
    return resend;
}

ResendPlan PlanResend(const LogResend& resend, const RecipientLists& recipients,
                      const std::string& signatureSuffix) {
    ResendPlan plan;
    std::set<std::string> seen;
    for (const std::string& recipient : resend.recipients) {
        if (recipient.empty() || !seen.insert(recipient).second)
            continue;
        const std::optional<std::string> number = recipients.NumberOf(recipient);
        // A recipient whose number is kGroupNumber is not treated as a contact here, so it falls
        // through to the digits test and otherwise counts as missing.
        if (number && *number != kGroupNumber)
            plan.contacts.push_back(recipient);
        else if (IsNumberText(recipient))
            plan.numbers.push_back(recipient);
        else
            plan.missing.push_back(recipient);
    }
    plan.text = UnescapeMessageText(resend.message);
    // The text must be strictly longer than the suffix, so a message that is only the signature is
    // kept whole.
    if (!signatureSuffix.empty() && plan.text.size() > signatureSuffix.size() &&
        plan.text.ends_with(signatureSuffix))
        plan.text.resize(plan.text.size() - signatureSuffix.size());
    return plan;
}

}  // namespace corvane
