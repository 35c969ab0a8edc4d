#pragma once

// The look before a large send: above a number of recipients the user chooses
// (20 unless changed; 0 never asks), Send first shows how many messages and
// parts are about to go out, with the account's credit when the gateway tells.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The largest number the confirmation's field takes.
inline constexpr int kConfirmAboveLimit = 1'000'000;

// True when a send to `recipients` asks first: more than `confirmAbove`, which
// is not 0.
bool NeedsConfirmation(std::size_t recipients, int confirmAbove);

struct SendFigures {
    std::size_t Recipients = 0;
    std::size_t FewestParts = 0;  // parts of the shortest message
    std::size_t MostParts = 0;    // parts of the longest
    std::size_t TotalParts = 0;
};

// The figures of sending `text` once for each of `names` (a typed number counts
// as one empty name): each message as it goes out, its fields filled in, its
// line breaks as spaces and the signature suffix after it.
SendFigures FiguresOf(std::string_view text, const std::vector<std::string>& names,
                      std::string_view signatureSuffix);

// "2", or "1 to 2" when the filled-in messages differ in parts.
std::string PartsPerMessageText(const SendFigures& figures);

// The credit as the gateway gave it, or "credit unknown".
std::string CreditText(const std::optional<std::string>& credit);

}  // namespace corvane
