#pragma once

// For the tests that run against a real Secret Service: GNOME Keyring in a D-Bus
// session of the test's own, started by tests/support/keyring-session.sh. What the
// keyring holds is read with secret-tool, as a user would look; the keyring is
// locked and the daemon stopped the way a desktop would.

#include <QTemporaryDir>
#include <optional>
#include <string>

#include "tests/support/environment_guard.h"

namespace corvane::test {

// True inside keyring-session.sh.
bool InKeyringSession();

// The keyring entry the program keeps for a settings file, as secret-tool shows
// it (UTF-8); nothing when there is none.
std::optional<std::string> KeyringEntry(const std::string& settingsFile);

// Locks the login keyring: with no display to ask the user on, every later
// store is refused, as when a user declines to unlock it. It stays locked for
// the rest of the session, which is why ctest runs each test in a session of its own.
void LockKeyring();
// True once LockKeyring has run in this process.
bool KeyringLocked();

// The process id of the keyring daemon, for stopping it (SIGSTOP) so that it
// does not answer, and going on again (SIGCONT).
long KeyringDaemonPid();

// While it lives, the process has no session bus: $DBUS_SESSION_BUS_ADDRESS unset
// and $XDG_RUNTIME_DIR an empty folder, as over SSH or on a text console.
class NoSessionBus {
  public:
    NoSessionBus();
    ~NoSessionBus();
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

  private:
    EnvironmentGuard address_{"DBUS_SESSION_BUS_ADDRESS"};
    EnvironmentGuard runtime_{"XDG_RUNTIME_DIR"};
    QTemporaryDir folder_;
};

}  // namespace corvane::test
