/*
 * Runs the simulator's TCP listener. Each accepted socket gets a Connection with its own
 * GatewaySession over the shared state_, an input buffer and a queue of timed writes. Incoming
 * bytes are cut into lines, recorded in received_, and answered from a one-shot script, a standing
 * script or the session, in that order. Answer shapes each reply by the configured faults, and
 * Queue and FlushDue write it when real_time_ says it is due. Callbacks capture only an id and go
 * through Find, which skips an entry marked gone until a queued call erases it.
 */
#include "gateway/gateway_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "gateway/gateway_session.h"

namespace corvane::gateway {

namespace {

// Starts with no digit and holds bytes no reply holds: no client can take it for one.
constexpr char kGarbageLine[] = "?!* garbage \x01\xBF\xFF *!?";
// Endless text goes out in 64 KiB chunks while less than 256 KiB waits in the socket's buffer, so
// the stream keeps pace with the reader.
constexpr std::size_t kEndlessChunk = 64 * 1024;
constexpr qint64 kEndlessInFlight = 256 * 1024;

// Flushes after each line, so the line shows up at once even when the stream is a pipe.
void PrintTo(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

// Per-socket state, owned by connections_ under its id.
struct GatewayServer::Connection {
    int id = 0;
    QTcpSocket* socket = nullptr;
    std::unique_ptr<GatewaySession> session;
    QTimer* delay_timer = nullptr;
    std::string input;
    // Written in the order queued, each item with a due time in real_time_ milliseconds; only the
    // front item arms delay_timer.
    std::deque<Outgoing> outgoing;
    // Answers to commands so far, with greetings excluded, for close_after_replies.
    int replies = 0;
    // Set by Close; from then on no line is read and nothing more is written.
    bool closing = false;
    bool gone = false;  // disconnected; the entry goes once the current event is done
    bool endless = false;
    bool flood = false;  // the endless text is complete lines
    std::int64_t endless_sent = 0;
};

// Notices go to stdout and the log to stderr until SetOutput replaces them. real_time_ starts
// here, so due times count from construction.
GatewayServer::GatewayServer(GatewayConfig config, QObject* parent)
    : QObject(parent),
      state_(std::move(config)),
      server_(new QTcpServer(this)),
      output_([](const std::string& text) { PrintTo(stdout, text); }),
      log_([](const std::string& text) { PrintTo(stderr, text); }) {
    real_time_.start();
    connect(server_, &QTcpServer::newConnection, this, &GatewayServer::Accept);
}

GatewayServer::~GatewayServer() {
    for (auto& [id, connection] : connections_) {
        // A connection that went away may already have lost its socket.
        if (connection->gone)
            continue;
        // Detached first, so a disconnected signal from abort cannot run Forget on a server being
        // destroyed.
        connection->socket->disconnect(this);
        connection->socket->abort();
    }
    server_->close();
}

bool GatewayServer::Listen() {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(Config().address))) {
        error_ = "not a numeric address: " + Config().address;
        return false;
    }
    // Checked before the quint16 cast, which would wrap 70000 to 4464.
    if (Config().port < 0 || Config().port > 65535) {
        error_ = "no such port: " + std::to_string(Config().port);
        return false;
    }
    if (!server_->listen(address, quint16(Config().port))) {
        error_ = server_->errorString().toStdString();
        return false;
    }
    return true;
}

// After Listen, the port actually bound, which is the system's pick when the configured port was
// 0.
std::uint16_t GatewayServer::Port() const {
    return server_->serverPort();
}

std::string GatewayServer::Address() const {
    return server_->serverAddress().toString().toStdString();
}

// Keyed by CommandWord, the same key HandleLine looks up; a later call for the same word replaces
// the lines.
void GatewayServer::ScriptReply(const std::string& command, std::vector<std::string> lines) {
    Config().replies[CommandWord(command)] = std::move(lines);
}

// Each call queues one answer; HandleLine uses them oldest first, ahead of any standing script.
void GatewayServer::ScriptReplyOnce(const std::string& command, std::vector<std::string> lines) {
    once_[CommandWord(command)].push_back(std::move(lines));
}

void GatewayServer::ClearScripts() {
    Config().replies.clear();
    once_.clear();
}

// Lines from all connections in arrival order, each with one trailing '\r' removed; a line still
// lacking its '\n' is left out.
std::vector<std::string> GatewayServer::ReceivedCommands() const {
    std::vector<std::string> commands;
    for (const ReceivedLine& line : received_) {
        std::string text = line.raw;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        commands.push_back(std::move(text));
    }
    return commands;
}

void GatewayServer::SetOutput(Sink output, Sink log) {
    output_ = std::move(output);
    log_ = std::move(log);
}

// Skips the queue and every fault, going straight to each connection that is neither gone nor
// closing.
void GatewayServer::SendRaw(const std::string& bytes) {
    for (auto& [id, connection] : connections_) {
        if (connection->gone || connection->closing)
            continue;
        Write(*connection, bytes);
        connection->socket->flush();
    }
}

void GatewayServer::CloseConnections() {
    for (auto& [id, connection] : connections_) {
        if (!connection->gone)
            Close(*connection);
    }
}

// ---------------------------------------------------------------------------

GatewayServer::Connection* GatewayServer::Find(int id) {
    // Gone entries stay in the map until the queued erase runs, so they count as missing here.
    const auto found = connections_.find(id);
    if (found == connections_.end() || found->second->gone)
        return nullptr;
    return found->second.get();
}

// Only when verbose is set and a log sink exists; id 3, "<-" and "HELO" give "[3] <- HELO".
void GatewayServer::Log(int id, const std::string& direction, const std::string& text) {
    if (!Config().verbose || !log_)
        return;
    // Built by appending, front to back: prepending to a temporary string
    // ("[" + std::to_string(id)) draws a false overlap warning from g++ 12.
    std::string line = "[";
    line += std::to_string(id);
    line += "] ";
    line += direction;
    line += ' ';
    line += text;
    log_(line);
}

void GatewayServer::Accept() {
    // Drains every pending socket, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        // Ids only increase, and the callbacks capture the id rather than the Connection, so a
        // late signal finds nothing once the entry is dropped.
        const int id = next_connection_++;
        connection->id = id;
        connection->socket = socket;
        connection->session = std::make_unique<GatewaySession>(state_);
        connection->delay_timer = new QTimer(socket);
        connection->delay_timer->setSingleShot(true);
        connect(connection->delay_timer, &QTimer::timeout, this, [this, id] { FlushDue(id); });
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Read(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Forget(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] { SendMoreEndless(id); });
        Connection& added = *connection;
        connections_[id] = std::move(connection);
        Log(id, "**",
            "connection from " + socket->peerAddress().toString().toStdString() + ":" +
                std::to_string(socket->peerPort()));
        // The empty command word marks the greeting, which Answer does not count and leaves free
        // of reply faults.
        if (!Faults().silent)
            Answer(added, std::string(), {added.session->Greeting(id)}, false);
    }
}

void GatewayServer::Forget(int id) {
    Connection* connection = Find(id);
    if (connection == nullptr)
        return;
    Log(id, "**", "closed");
    connection->gone = true;
    connection->socket->deleteLater();
    // Callers up the stack may still hold the entry: drop it once they are done.
    QMetaObject::invokeMethod(
        this, [this, id] { connections_.erase(id); }, Qt::QueuedConnection);
    Q_EMIT Activity();
}

void GatewayServer::Read(int id) {
    Connection* connection = Find(id);
    if (connection == nullptr)
        return;
    const QByteArray data = connection->socket->readAll();
    connection->input.append(data.constData(), std::size_t(data.size()));
    // Looked up again for each line, since handling one may close or drop the connection; no line
    // after a close is handled.
    for (;;) {
        connection = Find(id);
        if (connection == nullptr || connection->closing)
            return;
        const std::size_t end = connection->input.find('\n');
        if (end == std::string::npos)
            break;
        const std::string raw = connection->input.substr(0, end);
        connection->input.erase(0, end + 1);
        HandleLine(*connection, raw);
    }
    // Only the unfinished remainder is measured, so a peer that never sends '\n' is cut off past
    // kMaxLine bytes.
    if (connection->input.size() > kMaxLine) {
        Log(id, "**", "line too long, hanging up");
        Close(*connection);
    }
}

void GatewayServer::HandleLine(Connection& connection, const std::string& raw) {
    // Recorded raw, '\r' included, before any fault decides whether to answer.
    received_.push_back({connection.id, raw});
    Log(connection.id, "<-", raw);
    std::string line = raw;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const GatewayFaults& faults = Faults();
    if (faults.silent || faults.silent_after_greeting || connection.endless) {
        Q_EMIT Activity();
        return;
    }
    // The first command line on a connection turns it into a stream that bytesWritten keeps
    // feeding.
    if (faults.endless_line || faults.flood_lines) {
        Log(connection.id, "->",
            faults.flood_lines ? "(lines that never end)" : "(a line that never ends)");
        connection.endless = true;
        connection.flood = faults.flood_lines;
        SendMoreEndless(connection.id);
        Q_EMIT Activity();
        return;
    }
    const std::string word = CommandWord(line);
    // A word whose one-shot queue has run empty falls through to the standing script, then to the
    // session.
    auto once = once_.find(word);
    if (once != once_.end() && !once->second.empty()) {
        std::vector<std::string> lines = std::move(once->second.front());
        once->second.pop_front();
        Answer(connection, word, std::move(lines), false);
    } else if (auto scripted = Config().replies.find(word); scripted != Config().replies.end()) {
        Answer(connection, word, scripted->second, false);
    } else {
        Reply reply = connection.session->Handle(line);
        const std::string notice = connection.session->TakeNotice();
        if (!notice.empty() && output_)
            output_(notice);
        Answer(connection, word, std::move(reply.lines), reply.close);
    }
    Q_EMIT Activity();
}

void GatewayServer::Answer(Connection& connection, const std::string& word,
                           std::vector<std::string> lines, bool close) {
    const GatewayFaults& faults = Faults();
    const bool greeting = word.empty();
    if (!greeting) {
        // An empty answer stays empty, so garbage never answers a command that gets no answer.
        if (faults.garbage && !lines.empty())
            lines = {kGarbageLine};
        // Counted even when there are no lines: with close_after_replies 2, the second command
        // handled closes the connection.
        ++connection.replies;
        if (faults.close_after_replies > 0 && connection.replies >= faults.close_after_replies) {
            close = true;
        }
        if (!faults.close_after_command.empty() &&
            CommandWord(faults.close_after_command) == word) {
            close = true;
        }
    }
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + '\n';
    // Only the final '\n' goes: "250 a\n250 b\n" is sent as "250 a\n250 b".
    if (!greeting && faults.partial_replies && !bytes.empty())
        bytes.pop_back();
    const std::int64_t due = real_time_.elapsed() + std::max(0, faults.reply_delay_ms);
    // One line too many comes after the answer, unless the line goes down with it.
    const bool extra = !greeting && !close && !lines.empty() && !faults.extra_line_after.empty() &&
                       CommandWord(faults.extra_line_after) == word;
    // With a drip of 10 ms, "250 OK\n" becomes seven one-byte writes due at +0 to +60 ms; a reply
    // of one byte or none goes out as a single write.
    if (faults.drip_ms > 0 && bytes.size() > 1) {
        // One byte at a time, the close (if any) after the last.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            Queue(connection, {due + std::int64_t(i) * faults.drip_ms, bytes.substr(i, 1),
                               close && i + 1 == bytes.size()});
        }
    } else {
        // An empty answer that closes still queues an item, so the connection hangs up even though
        // nothing is written.
        Queue(connection, {due, bytes, close});
    }
    if (extra) {
        // Waits out the drip: with 7 bytes at 10 ms and the 100 ms extra delay, the extra line is
        // due 170 ms after the reply.
        const std::int64_t after =
            std::int64_t(std::max(0, faults.drip_ms)) * std::int64_t(bytes.size());
        Log(connection.id, "**", "one line too many follows");
        Queue(connection, {due + after + std::max(0, faults.extra_line_delay_ms),
                           faults.extra_line + '\n', false});
    }
}

void GatewayServer::Queue(Connection& connection, Outgoing outgoing) {
    connection.outgoing.push_back(std::move(outgoing));
    // An armed timer already waits for the front item, and FlushDue goes on to the rest.
    if (connection.delay_timer->isActive())
        return;
    // A lone item that is already due is written within the same event.
    if (connection.outgoing.size() == 1 &&
        connection.outgoing.front().due_ms <= real_time_.elapsed()) {
        FlushDue(connection.id);
        return;
    }
    // Later items wait behind the front one even when their own time has come.
    connection.delay_timer->start(
        int(std::max<std::int64_t>(0, connection.outgoing.front().due_ms - real_time_.elapsed())));
}

void GatewayServer::FlushDue(int id) {
    Connection* connection = Find(id);
    if (connection == nullptr)
        return;
    // Stops at a close, and Close drops whatever remains.
    while (!connection->outgoing.empty() &&
           connection->outgoing.front().due_ms <= real_time_.elapsed()) {
        const Outgoing outgoing = std::move(connection->outgoing.front());
        connection->outgoing.pop_front();
        Write(*connection, outgoing.bytes);
        if (outgoing.close) {
            Close(*connection);
            return;
        }
    }
    if (!connection->outgoing.empty()) {
        connection->delay_timer->start(int(
            std::max<std::int64_t>(0, connection->outgoing.front().due_ms - real_time_.elapsed())));
    }
}

void GatewayServer::Write(Connection& connection, const std::string& bytes) {
    if (bytes.empty() || connection.closing)
        return;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Logs line by line and marks a tail with no '\n': "220 hi\n250" logs "220 hi" and "250
        // (no line end)".
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        Log(connection.id, "->",
            bytes.substr(start, end - start) + (end == bytes.size() ? " (no line end)" : ""));
        start = end + 1;
    }
    connection.socket->write(bytes.data(), qint64(bytes.size()));
}

void GatewayServer::Close(Connection& connection) {
    if (connection.closing)
        return;
    connection.closing = true;
    // Drops pending delayed replies, drip bytes and extra lines.
    connection.outgoing.clear();
    Log(connection.id, "**", "hanging up");
    // Lines already written still go out before the close.
    connection.socket->disconnectFromHost();
}

void GatewayServer::SendMoreEndless(int id) {
    Connection* connection = Find(id);
    if (connection == nullptr || !connection->endless || connection->closing)
        return;
    std::string chunk(kEndlessChunk, 'x');
    if (connection->flood) {
        const std::string_view line = "299 flood\n";
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = line[i % line.size()];
        // Cut to whole lines: 65536 bytes hold 6553 copies of the 10-byte "299 flood\n" plus 6
        // bytes, which are dropped.
        chunk.resize(chunk.size() - chunk.size() % line.size());
    }
    // Refills up to kEndlessInFlight on each bytesWritten, and stops for good once
    // kEndlessLineLimit bytes have been sent.
    while (connection->socket->bytesToWrite() < kEndlessInFlight &&
           connection->endless_sent < kEndlessLineLimit) {
        connection->socket->write(chunk.data(), qint64(chunk.size()));
        connection->endless_sent += std::int64_t(chunk.size());
    }
}

}  // namespace corvane::gateway
