/*
 * Drives the test's own keyring through outside programs: Run starts secret-tool or dbus-send,
 * waits for it and hands back its standard output, which KeyringEntry returns as the stored secret
 * and KeyringDaemonPid parses into a process id. LockKeyring sets a process-wide flag that
 * KeyringLocked reads. NoSessionBus unsets the bus address and points the runtime folder at an
 * empty folder of its own.
 */
#include "tests/support/keyring_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <cstdlib>

#include "settings/password_store.h"

namespace corvane::test {

namespace {

// Runs a helper program to its end (at most ten seconds); its output, or nothing
// when it failed.
std::optional<QByteArray> Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // On a timeout the program is killed and waited for again, so the QProcess is not destroyed
    // while its program still runs.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return std::nullopt;
    }
    // A non-zero exit is no test failure here: callers read it as no answer.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

bool locked = false;

}  // namespace

bool InKeyringSession() {
    return !qEnvironmentVariableIsEmpty("CORVANE_KEYRING_SESSION");
}

std::optional<std::string> KeyringEntry(const std::string& settingsFile) {
    // QtKeychain files the entry under the attributes "server" (the service) and
    // "user" (the key).
    const std::optional<QByteArray> secret =
        Run("secret-tool", {"lookup", "server", kKeyringService, "user",
                            QFile::decodeName(QByteArray::fromStdString(settingsFile))});
    if (!secret)
        return std::nullopt;
    return secret->toStdString();
}

void LockKeyring() {
    const std::optional<QByteArray> reply =
        Run("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.secrets",
                          "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                          "array:objpath:/org/freedesktop/secrets/collection/login"});
    // ASSERT_TRUE returns from this function, so the flag below is set only when dbus-send
    // succeeded.
    ASSERT_TRUE(reply.has_value()) << "the keyring could not be locked";
    locked = true;
}

bool KeyringLocked() {
    return locked;
}

long KeyringDaemonPid() {
    const std::optional<QByteArray> reply = Run(
        "dbus-send", {"--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                      "string:org.freedesktop.secrets"});
    if (!reply)
        return 0;
    // "   uint32 1234"
    const QList<QByteArray> words = reply->simplified().split(' ');
    return words.size() == 2 ? words[1].toLong() : 0;
}

NoSessionBus::NoSessionBus() {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()).constData(), 1);
}

NoSessionBus::~NoSessionBus() = default;

}  // namespace corvane::test
