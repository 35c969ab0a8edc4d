/*
 * Fills an unset server address and port with the gateway defaults, and reads a typed port as a
 * leading signed integer held within the 32-bit range.
 */
#include "settings/setup_values.h"

#include <algorithm>
#include <limits>

namespace corvane {

void PutServerDefaults(AppSettings& settings) {
    if (settings.ServerIPAddress.empty())
        settings.ServerIPAddress = kDefaultGatewayHost;
    if (settings.ServerIPPort == 0)
        settings.ServerIPPort = kDefaultGatewayPort;
}

std::int32_t PortFromText(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Counted in 64 bits and held once past the 32-bit range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min(value * 10 + (text[pos] - '0'), kLimit);
    // The limit lies one past the maximum because -2147483648 still fits in 32 bits.
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, kLimit - 1));
}

}  // namespace corvane
