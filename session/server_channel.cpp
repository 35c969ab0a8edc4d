#include "session/server_channel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/support.h"
#include "session/reply_parsing.h"
#include "session/socket_errors.h"

namespace corvane {

namespace {

constexpr int kGreetingCode = 220;
constexpr int kKeyCode = 223;
constexpr int kPasswordWantedCode = 221;
constexpr int kLoggedInCode = 222;
constexpr int kNoPasswordCode = 511;
// How many keys one login asks for when a key would spoil the password.
constexpr int kKeyRequests = 3;

// Drops everything after the last line end: a partial line can no longer be completed.
void KeepCompleteLines(std::string& buffer) {
    const std::size_t last_lf = buffer.rfind('\n');
    buffer.erase(last_lf == std::string::npos ? 0 : last_lf + 1);
}

}  // namespace

ServerChannel::ServerChannel(LoginSource login, QObject* parent)
    : QObject(parent), ClientSocket1(new QTcpSocket(this)), login_(std::move(login)) {
    connect(ClientSocket1, &QTcpSocket::connected, this, &ServerChannel::ClientSocket1Connect);
    connect(ClientSocket1, &QTcpSocket::readyRead, this, &ServerChannel::ClientSocket1Read);
    connect(ClientSocket1, &QTcpSocket::disconnected, this,
            &ServerChannel::ClientSocket1Disconnect);
    connect(ClientSocket1, &QTcpSocket::errorOccurred, this, &ServerChannel::ClientSocket1Error);
}

ServerChannel::~ServerChannel() {
    // The socket outlives this object's members by a moment; no handler may run then.
    ClientSocket1->disconnect(this);
    ClientSocket1->abort();
}

void ServerChannel::SetTarget(const SocketTarget& target) {
    target_ = target;
}

// ---------------------------------------------------------------------------
// Connecting and sending

bool ServerChannel::OpenSocket() {
    // Nothing received on an earlier connection belongs to this one.
    receiveBuffer_.clear();
    if (target_.name.empty() || target_.port < 1 || target_.port > 65535)
        return false;
    const QString name = QString::fromLatin1(target_.name.data(), qsizetype(target_.name.size()));
    const auto port = static_cast<quint16>(target_.port);
    if (target_.kind == SocketTarget::Kind::Address) {
        QHostAddress address;
        if (!address.setAddress(name))
            return false;
        ClientSocket1->connectToHost(address, port);
    } else {
        ClientSocket1->connectToHost(name, port);
    }
    return true;
}

SessionOutcome ServerChannel::Outcome(SessionFailure failure, Notices told) {
    AddNotices(told, TakeNotices());
    return {failure, std::move(told)};
}

SessionOutcome ServerChannel::ConnectServer() {
    socketFailed_ = false;
    if (shutDown_)
        return Outcome(SessionFailure::ShutDown, {});
    if (ClientSocket1->state() != QAbstractSocket::UnconnectedState)
        return {SessionFailure::None, TakeNotices()};
    if (!OpenSocket()) {
        pending_.push_back({Notice::Shown::Box, "Error Connecting to Server"});
        socketFailed_ = true;
    }
    // No timeout of its own: the connect, error or disconnect event ends it.
    while (!socketConnected_ && !socketFailed_ && !shutDown_ &&
           ClientSocket1->state() != QAbstractSocket::UnconnectedState) {
        BlockForEvents(CurrentClock(), -1);
    }
    if (!socketConnected_) {
        CloseSocket();
        return Outcome(shutDown_ ? SessionFailure::ShutDown : SessionFailure::NoConnection, {});
    }
    if (ReadReplyCode(kLoginTimeout) != kGreetingCode) {
        // A server that refused the session, or never said who it is, gets nothing
        // more on this connection: whoever connects next starts afresh and is greeted.
        CloseSocket();
        return Outcome(shutDown_ ? SessionFailure::ShutDown : SessionFailure::NoGreeting, {});
    }
    return {SessionFailure::None, TakeNotices()};
}

void ServerChannel::SendText(std::string_view text) {
    if (shutDown_)
        return;
    std::size_t written = 0;
    while (written < text.size()) {
        // Without a connection the socket takes nothing: give up rather than spin.
        if (ClientSocket1->state() != QAbstractSocket::ConnectedState)
            return;
        const qint64 count =
            ClientSocket1->write(text.data() + written, qint64(text.size() - written));
        if (count <= 0)
            return;
        written += std::size_t(count);
    }
    // Hand the bytes to the system now, so a close that follows at once still sends them.
    ClientSocket1->flush();
}

void ServerChannel::SendLine(std::string_view text) {
    SendText(ReplaceLineBreaks(text) + "\r\n");
}

void ServerChannel::Quit() {
    if (socketConnected_)
        SendLine("QUIT");
    CloseSocket();
}

QAbstractSocket::SocketState ServerChannel::SocketState() const {
    return ClientSocket1->state();
}

Notices ServerChannel::TakeNotices() {
    return std::exchange(pending_, {});
}

void ServerChannel::CloseSocket() {
    closing_ = true;
    ClientSocket1->flush();
    ClientSocket1->abort();
    closing_ = false;
}

void ServerChannel::Shutdown() {
    shutDown_ = true;
    CloseSocket();
    emit ShuttingDown();
}

// ---------------------------------------------------------------------------
// Waiting and reading

bool ServerChannel::BlockForEvents(const Clock& clock, std::int64_t wake_after_ms) {
    QEventLoop loop;
    connect(ClientSocket1, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(ClientSocket1, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    connect(ClientSocket1, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    connect(ClientSocket1, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    connect(ClientSocket1, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
    connect(&clock, &Clock::Moved, &loop, &QEventLoop::quit);
    connect(this, &ServerChannel::ShuttingDown, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool timer_fired = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timer_fired = true;
        loop.quit();
    });
    if (wake_after_ms >= 0)
        timer.start(int(std::min<std::int64_t>(wake_after_ms, INT_MAX)));
    if (loop.exec() < 0) {
        // The application is shutting down and refuses new event loops: wait for
        // the next event directly instead, so the wait still blocks.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return timer_fired;
}

int ServerChannel::WaitForText(std::string_view text, int seconds) {
    const Clock& clock = CurrentClock();
    const std::int64_t start = clock.ElapsedMs();
    QCoreApplication::processEvents();
    bool timer_fired = false;
    std::int64_t armed_at = 0;
    for (;;) {
        const std::int64_t now = clock.ElapsedMs();
        const std::int64_t elapsed = now - start;
        if (elapsed / 1000 > seconds || shutDown_)
            return 0;
        const std::size_t position = receiveBuffer_.find(text);
        if (position != std::string::npos)
            return int(std::min<std::size_t>(position + 1, INT_MAX));
        // The connection is gone: nothing more can arrive, so waiting on would
        // only hold the user up.
        if (!socketConnected_ && ClientSocket1->state() == QAbstractSocket::UnconnectedState)
            return 0;
        // Wake at the next whole second of the wait, where the timeout may fall. A
        // clock that stood still while a whole timer ran only moves when told to,
        // and says so with its Moved signal: a slow timer is enough then.
        std::int64_t wake_after = 1000 - elapsed % 1000;
        if (timer_fired && now == armed_at)
            wake_after = 1000;
        armed_at = now;
        timer_fired = BlockForEvents(clock, wake_after);
    }
}

std::string ServerChannel::ReadReplyLine(int seconds) {
    const int position = WaitForText("\n", seconds);
    std::string line;
    if (position > 0) {
        line = TrimReplyLine(std::string_view(receiveBuffer_).substr(0, std::size_t(position)));
        receiveBuffer_.erase(0, std::size_t(position));
    }
    lastReply_ = line;
    return line;
}

std::string ServerChannel::ReadReplyWhileConnected(int seconds) {
    if (!socketConnected_ && receiveBuffer_.find('\n') == std::string::npos) {
        lastReply_.clear();
        return {};
    }
    return ReadReplyLine(seconds);
}

bool ServerChannel::HasUnreadLines() {
    QCoreApplication::processEvents();
    return receiveBuffer_.find('\n') != std::string::npos;
}

int ServerChannel::ReadReplyCode(int seconds) {
    return ReplyCodeOf(ReadReplyLine(seconds));
}

// ---------------------------------------------------------------------------
// Login

void ServerChannel::StoreSessionKey(const std::string& key) {
    sessionKey_.fill('\0');
    std::copy_n(key.begin(), std::min(key.size(), sessionKey_.size()), sessionKey_.begin());
}

bool ServerChannel::KeyCutsPassword(const std::string& password) const {
    std::string work = password;
    work.resize(std::min(work.size(), work.find('\0')));
    ScrambleText(work, SessionKeyText());
    return work.find('\0') != std::string::npos;
}

void ServerChannel::RequestSessionKey(const std::string& password) {
    // A key that scrambles a password byte to zero would cut the password short
    // (its hex form ends at the first zero byte) and the server would refuse a
    // right password: trade such a key for a fresh one, a few times at most.
    for (int request = 0; request < kKeyRequests; ++request) {
        SendLine("CRYP");
        if (ReadReplyCode(kLoginTimeout) != kKeyCode)
            return;
        StoreSessionKey(ExtractSessionKey(lastReply_));
        if (SessionKeyEmpty() || !KeyCutsPassword(password))
            return;
    }
}

SessionOutcome ServerChannel::OpenSession() {
    // A close by the server that has already come in must count before the
    // connection is taken for another command.
    QCoreApplication::processEvents();
    if (socketConnected_ && loggedIn_)
        return {SessionFailure::None, TakeNotices()};
    if (shutDown_)
        return {SessionFailure::ShutDown, TakeNotices()};
    const LoginValues login = login_();
    if (!login.Problem.empty()) {
        SessionOutcome noPassword{SessionFailure::NoPassword, TakeNotices()};
        noPassword.Told.push_back({Notice::Shown::Box, login.Problem});
        return noPassword;
    }
    receiveBuffer_.clear();
    SessionOutcome connected = ConnectServer();
    if (!connected.Open()) {
        if (!shutDown_)
            connected.Told.push_back({Notice::Shown::Box, "Can't open connection to the server"});
        return connected;
    }
    Notices told = std::move(connected.Told);
    int login_code = 0;
    for (int attempt = 0; attempt < kLoginAttempts; ++attempt) {
        if (SessionKeyEmpty())
            RequestSessionKey(login.Password);
        SendLine("user " + login.LoginName);
        login_code = ReadReplyCode(kLoginTimeout);
        if (login_code == kPasswordWantedCode) {
            std::string line;
            if (!SessionKeyEmpty()) {
                std::string work = login.Password;
                ScrambleText(work, SessionKeyText());
                line = "pase " + HexEncode(work);
            } else {
                line = "pass " + login.Password;
            }
            SendLine(line);
            if (ReadReplyCode(kLoginTimeout) == kLoggedInCode) {
                loggedIn_ = true;
                return Outcome(SessionFailure::None, std::move(told));
            }
        } else if (login_code == kNoPasswordCode) {
            return Outcome(SessionFailure::None, std::move(told));
        }
    }
    if (shutDown_)
        return Outcome(SessionFailure::ShutDown, std::move(told));
    if (login_code == 0)
        return Outcome(SessionFailure::NoAnswer, std::move(told));
    AddNotices(told, TakeNotices());
    told.push_back({Notice::Shown::Box, lastReply_});
    return {SessionFailure::Refused, std::move(told)};
}

// ---------------------------------------------------------------------------
// Socket events

void ServerChannel::ClientSocket1Connect() {
    socketConnected_ = true;
}

void ServerChannel::ClientSocket1Read() {
    const QByteArray data = ClientSocket1->readAll();
    receiveBuffer_.append(data.constData(), std::size_t(data.size()));
    if (receiveBuffer_.size() > kMaxUnread)
        DropBrokenConnection();
}

void ServerChannel::DropBrokenConnection() {
    // This much unread text is no reply: the server is broken. The complete lines
    // within the limit stay readable; nothing more is taken from it.
    receiveBuffer_.resize(kMaxUnread);
    KeepCompleteLines(receiveBuffer_);
    ClientSocket1->abort();
}

void ServerChannel::ClientSocket1Disconnect() {
    if (closing_) {
        receiveBuffer_.clear();
    } else {
        // The server closed the connection. Replies it sent just before stay readable:
        // an accepted message must not turn into a lost answer because the close
        // came in the same moment. Only complete lines are kept.
        if (ClientSocket1->isReadable() && ClientSocket1->bytesAvailable() > 0) {
            const QByteArray data = ClientSocket1->readAll();
            receiveBuffer_.append(data.constData(), std::size_t(data.size()));
        }
        KeepCompleteLines(receiveBuffer_);
    }
    sessionKey_.fill('\0');
    loggedIn_ = false;
    socketConnected_ = false;
}

void ServerChannel::ClientSocket1Error(QAbstractSocket::SocketError error) {
    SocketPhase phase = SocketPhase::Idle;
    if (!socketConnected_) {
        phase = SocketPhase::Connecting;
    } else if (ClientSocket1->state() == QAbstractSocket::ClosingState) {
        phase = SocketPhase::Closing;
    } else if (ClientSocket1->bytesToWrite() > 0) {
        phase = SocketPhase::Writing;
    }
    const SocketErrorKind kind = ClassifySocketError(error, phase);
    if (kind == SocketErrorKind::PeerClosed)
        return;  // the disconnect event follows
    if (const char* message = SocketErrorMessage(kind))
        pending_.push_back({Notice::Shown::Simple, message});
    socketFailed_ = true;
}

}  // namespace corvane
