/*
 * Keeps one program per user with a lock file and a local socket in one folder. TryBecomeTheOne
 * must run first. The start that wins it listens, and Answer replies to each "show" line with
 * ShowRequested and "shown". A start that loses calls AskTheOneToShow, which sends that line and
 * waits for the reply.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace corvane {

namespace {

// Each connect, write and read wait in AskTheOneToShow gets up to this many milliseconds on its
// own.
constexpr int kAnswerMs = 2000;
const QByteArray kShowRequest = "show\n";
const QByteArray kShown = "shown\n";

QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

SingleInstance::SingleInstance(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

std::string SingleInstance::DefaultFolder() {
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .toStdString();
}

bool SingleInstance::TryBecomeTheOne() {
    QDir().mkpath(QtPath(folder_));
    lock_ = std::make_unique<QLockFile>(QtPath(folder_ + "/corvane.lock"));
    // A lock whose program is gone is stale at once, however young.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    const QString name = QtPath(folder_ + "/corvane.socket");
    // Done only while this program holds the lock, so no running program owns the socket name at
    // that moment.
    QLocalServer::removeServer(name);  // left by a program that died
    server_ = new QLocalServer(this);
    // Only the same user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
    server_->listen(name);
    return true;
}

bool SingleInstance::AskTheOneToShow() {
    QLocalSocket socket;
    socket.connectToServer(QtPath(folder_ + "/corvane.socket"));
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The reply may arrive in pieces, so this waits until a whole line is buffered.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    }
    return socket.readLine() == kShown;
}

void SingleInstance::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each accepted socket frees itself once the other side hangs up.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for the next readyRead. Any full line, whether the request or
            // not, ends the connection.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kShowRequest) {
                emit ShowRequested();
                socket->write(kShown);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace corvane
