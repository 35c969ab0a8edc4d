/*
 * Wraps the channel's reply read so that a closed connection with no whole line left in its buffer
 * returns empty at once.
 */
#include "account/reply_reading.h"

#include "session/server_channel.h"

namespace corvane {

std::string ReadReplyWhileConnected(ServerChannel& channel, int seconds) {
    if (!channel.SocketConnected && channel.ReceiveBuffer.find('\n') == std::string::npos) {
        channel.LastReply.clear();
        return {};
    }
    return channel.ReadReplyLine(seconds);
}

}  // namespace corvane
