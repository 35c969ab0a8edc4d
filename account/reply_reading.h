#pragma once

// Reading the gateway's replies in the account exchanges.

#include <string>

namespace corvane {

class ServerChannel;

// ServerChannel::ReadReplyLine, except that it gives up at once (an empty line,
// LastReply emptied) when the connection is gone and no whole line is left to
// take: nothing more can arrive then, and waiting out the timeout would only
// keep the user waiting.
std::string ReadReplyWhileConnected(ServerChannel& channel, int seconds);

}  // namespace corvane
