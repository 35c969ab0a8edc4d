#pragma once

// The line channel to the gateway and the login on top of it. One connection at a
// time over ClientSocket1; every server operation opens it, logs in, talks and
// closes it again. All of it runs on the GUI thread: the waits run a nested event
// loop, so windows keep painting and other handlers may run while a reply is due.
// The channel shows nothing itself: what the user is to be told (a socket error,
// a refused login) comes back in the outcomes, or from TakeNotices.
//
// Wire: the client's lines end with CR LF; the server's end with LF (a CR before
// it is dropped by the trimming) and start with a numeric reply code.

#include <QAbstractSocket>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/notice.h"
#include "platform/socket_target.h"

class QTcpSocket;

namespace corvane {

class Clock;

// What OpenSession logs in with: the name sent with "user" and the password.
struct LoginValues {
    std::string LoginName;
    std::string Password;
    // Why there is no password to log in with (the keyring could not give it):
    // told instead of logging in.
    std::string Problem;
};
// Asked at each login, so a changed setting counts from the next login on.
using LoginSource = std::function<LoginValues()>;

enum class SessionFailure {
    None,          // connected (and for OpenSession logged in)
    ShutDown,      // the program is closing: nothing was tried, nothing is told
    NoConnection,  // the connection could not be opened (no usable server, a socket error)
    NoGreeting,    // connected, but no greeting 220 came in time: the connection was closed
    NoPassword,    // no password to log in with: the login's Problem is told, nothing is sent
    NoAnswer,      // the login got no answer in time
    Refused,       // the server refused the login; its line is the last notice
};

// What ConnectServer and OpenSession did.
struct [[nodiscard]] SessionOutcome {
    SessionFailure Failure = SessionFailure::None;
    // What the window shows, in order: socket errors ("Error connecting to
    // Server", ...), "Error Connecting to Server" for a server that cannot be
    // connected to at all, "Can't open connection to the server", the refusal.
    Notices Told;

    bool Open() const { return Failure == SessionFailure::None; }
};

class ServerChannel : public QObject {
    Q_OBJECT
  public:
    // Most received text, lines included, that the channel holds unread: far more
    // than any honest reply. More is taken for a broken server (an endless line, a
    // flood of lines) and the connection is dropped.
    static constexpr std::size_t kMaxUnread = 64 * 1024;
    // Timeouts in seconds, as the operations pass them.
    static constexpr int kLoginTimeout = 20;
    static constexpr int kLoginAttempts = 5;

    explicit ServerChannel(LoginSource login, QObject* parent = nullptr);
    ~ServerChannel() override;

    // Where the next ConnectServer connects; replaces the previous target.
    void SetTarget(const SocketTarget& target);
    const SocketTarget& Target() const { return target_; }

    // Opens the connection and reads the greeting; open when it was 220. Any
    // other greeting, or none in time, closes the connection again, so that it
    // is never used. Open at once, reading nothing, while the socket is already
    // open (and so was greeted).
    SessionOutcome ConnectServer();
    // Makes sure of a logged-in connection. The login is asked for before the
    // connection is opened, so a wait for the keyring never keeps the server waiting.
    SessionOutcome OpenSession();

    // Writes the text as it is. Returns at once, writing nothing, without a
    // connection; a connection lost while writing ends it too.
    void SendText(std::string_view text);
    // Writes the text and CR LF. A line break inside the text (CR LF, CR or LF)
    // goes out as one space, so the text can never become two command lines.
    void SendLine(std::string_view text);
    // Waits until `text` occurs in the unread text: its 1-based position, or 0 once
    // more than `seconds` whole seconds have passed (so 20 gives up after 21), or
    // at once when the connection is gone and the text is not there.
    int WaitForText(std::string_view text, int seconds);
    // Takes the first line out of the unread text, trimmed, into LastReply; empty
    // when no complete line came in time (the unread text is then left as it was).
    std::string ReadReplyLine(int seconds);
    // ReadReplyLine and the reply code at its start; 0 when none.
    int ReadReplyCode(int seconds);
    // ReadReplyLine, except that it gives up at once (an empty line, LastReply
    // emptied) when the connection is gone and no whole line is left to take:
    // nothing more can arrive then, and waiting out the timeout would only keep
    // the user waiting.
    std::string ReadReplyWhileConnected(int seconds);

    // The last line ReadReplyLine took, trimmed; empty when none came.
    const std::string& LastReply() const { return lastReply_; }
    // Received and not yet taken as a reply line.
    const std::string& Unread() const { return receiveBuffer_; }
    // Drops the unread text: nothing received before belongs to what comes next.
    void DiscardUnread() { receiveBuffer_.clear(); }
    // Whether whole lines have come in that nobody has read, taking in what has
    // arrived first. Before a command, that means the server's answers are out
    // of step with the commands: the next line read would answer an earlier one.
    bool HasUnreadLines();

    // Whether the connection is open, and logged in.
    bool IsConnected() const { return socketConnected_; }
    bool IsLoggedIn() const { return loggedIn_; }
    QAbstractSocket::SocketState SocketState() const;
    // Whether a socket error ended the last connect or talk; the next connect
    // starts afresh. ResetFailure forgets it at once.
    bool Failed() const { return socketFailed_; }
    void ResetFailure() { socketFailed_ = false; }

    // What the user is to be told that no outcome has carried yet (socket errors
    // during a wait), in order; the channel forgets them.
    Notices TakeNotices();

    // Ends the talk: sends "QUIT" while connected and closes the socket.
    void Quit();
    // Closes ClientSocket1. The disconnect event runs before this returns.
    void CloseSocket();

    // The program is closing: closes the connection, ends a wait in progress at
    // once, and from now on sends nothing and opens no connection.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

    // Socket event handlers.
    void ClientSocket1Connect();
    void ClientSocket1Read();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(QAbstractSocket::SocketError error);

  Q_SIGNALS:
    void ShuttingDown();

  private:
    // Lets the tests set up a state the server would bring about.
    friend struct ChannelTestAccess;

    bool SessionKeyEmpty() const { return sessionKey_[0] == '\0'; }
    std::string_view SessionKeyText() const { return {sessionKey_.data(), sessionKey_.size()}; }
    void StoreSessionKey(const std::string& key);
    bool KeyCutsPassword(const std::string& password) const;
    void RequestSessionKey(const std::string& password);
    bool OpenSocket();
    // Runs a nested event loop until a socket event or a move of `clock`; with
    // `wake_after_ms` >= 0 also until that many milliseconds have passed. True
    // when it was that timer that ended it.
    bool BlockForEvents(const Clock& clock, std::int64_t wake_after_ms);
    void DropBrokenConnection();
    // The outcome `failure`, with `told` and then the notices gathered since.
    SessionOutcome Outcome(SessionFailure failure, Notices told);

    // Channel state.
    std::string receiveBuffer_;  // received and not yet taken as a reply line
    std::string lastReply_;      // the last line ReadReplyLine took, trimmed
    bool socketConnected_ = false;
    bool socketFailed_ = false;
    // Login state. The key counts as empty while its first byte is zero.
    std::array<char, 10> sessionKey_{};
    bool loggedIn_ = false;
    // Socket errors not yet handed to an outcome.
    Notices pending_;

    QTcpSocket* ClientSocket1;

    LoginSource login_;
    SocketTarget target_;
    // Set while the program itself closes the socket: then nothing received is kept.
    bool closing_ = false;
    bool shutDown_ = false;
};

}  // namespace corvane
