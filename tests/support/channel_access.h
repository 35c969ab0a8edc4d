#pragma once

// Lets a test bring about a channel state that only the server would otherwise
// bring about (a login, a session key, text left unread), and look at it.

#include <array>
#include <string>

#include "session/server_channel.h"

namespace corvane {

struct ChannelTestAccess {
    static bool& LoggedIn(ServerChannel& channel) { return channel.loggedIn_; }
    static std::array<char, 10>& SessionKey(ServerChannel& channel) { return channel.sessionKey_; }
    static std::string& ReceiveBuffer(ServerChannel& channel) { return channel.receiveBuffer_; }
};

}  // namespace corvane
