/*
 * Works out the figures the confirmation before a large send shows: whether to ask, the fewest,
 * most and total parts over all recipients, and the texts they become. FiguresOf takes the text
 * apart once and measures each recipient's filled-in length plus the signature suffix, without
 * building any message.
 */
#include "messaging/send_confirmation.h"

#include "messaging/editor_rules.h"
#include "messaging/personal_fields.h"
#include "platform/ascii_text.h"

namespace corvane {

// A zero or negative threshold never asks; with 20, a send to 21 recipients asks and one to 20
// does not.
bool NeedsConfirmation(std::size_t recipients, int confirmAbove) {
    return confirmAbove > 0 && recipients > static_cast<std::size_t>(confirmAbove);
}

SendFigures FiguresOf(std::string_view text, const std::vector<std::string>& names,
                      std::string_view signatureSuffix) {
    SendFigures figures;
    figures.Recipients = names.size();
    // Fields hold no line break, so filling in and replacing line breaks may go
    // in either order.
    const PersonalText personal(ReplaceLineBreaks(text));
    // Without fields every message is alike, so its parts are counted once and reused for each
    // recipient.
    const std::size_t plainParts = MessageParts(personal.FilledLength({}) + signatureSuffix.size());
    // With no names the loop never runs and every part figure stays 0.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t parts =
            personal.HasFields()
                ? MessageParts(personal.FilledLength(names[i]) + signatureSuffix.size())
                : plainParts;
        if (i == 0 || parts < figures.FewestParts)
            figures.FewestParts = parts;
        if (parts > figures.MostParts)
            figures.MostParts = parts;
        figures.TotalParts += parts;
    }
    return figures;
}

std::string PartsPerMessageText(const SendFigures& figures) {
    if (figures.FewestParts == figures.MostParts)
        return std::to_string(figures.MostParts);
    return std::to_string(figures.FewestParts) + " to " + std::to_string(figures.MostParts);
}

std::string CreditText(const std::optional<std::string>& credit) {
    return credit ? *credit : "credit unknown";
}

}  // namespace corvane
