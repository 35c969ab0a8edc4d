#pragma once

// What the setup dialog does with the values besides showing them: the service's
// defaults for an unset server, and the port as typed.

#include <cstdint>
#include <string_view>

#include "settings/app_settings.h"

namespace corvane {

// The service operator's gateway, offered when no server address is set.
inline constexpr const char* kDefaultGatewayHost = "gateway.corvane.net";
inline constexpr std::int32_t kDefaultGatewayPort = 2708;

// Puts the default gateway into an empty server address and a port of 0; the
// other values stay.
void PutServerDefaults(AppSettings& settings);

// The port typed in the setup dialog: the integer at the start of the text (an
// optional sign, then digits up to the first other character), 0 when the text
// does not start with one. A number beyond the 32-bit range is held at the end
// of the range rather than wrapped, so a port out of range never turns into
// another, valid one.
std::int32_t PortFromText(std::string_view text);

}  // namespace corvane
