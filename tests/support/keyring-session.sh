#!/bin/sh
# Runs a command (a test program) for a user of its own: homes in a fresh
# temporary folder, a D-Bus session bus of its own (dbus-run-session), and on it
# GNOME Keyring's Secret Service with a login keyring made and unlocked. Nothing
# of the real user's desktop session or keyring is seen or touched, and no window
# can open (no display), so a keyring prompt is declined at once.
#
#   tests/support/keyring-session.sh build/tests/keyring_test
#
# The command finds CORVANE_KEYRING_SESSION=1 and the keyring's password in
# CORVANE_KEYRING_PASSWORD. The whole run is cut after CORVANE_KEYRING_TIMEOUT
# seconds (default 110), so a hung daemon cannot hang the test suite.
set -eu

keyring_password=corvane-test

# Waits until the bus answers `$1` (a test of it) or about ten seconds pass.
wait_for() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || return 1
        sleep 0.1
    done
}

# True once process `$1` has ended (a zombie left for its parent to reap counts).
ended() {
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}

secret_service_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q "boolean true"
}

if [ "${1:-}" = "--inside" ]; then
    shift
    # --unlock makes the login keyring with this password (it is new) and leaves
    # a daemon running; --start has that daemon take the Secret Service's name.
    printf '%s' "$keyring_password" |
        timeout 20 gnome-keyring-daemon --unlock --components=secrets >/dev/null
    timeout 20 gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
    if ! wait_for secret_service_owned; then
        echo "keyring-session.sh: GNOME Keyring did not start its Secret Service" >&2
        exit 1
    fi
    daemon=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.freedesktop.secrets | awk '{ print $2 }')
    status=0
    CORVANE_KEYRING_SESSION=1 CORVANE_KEYRING_PASSWORD="$keyring_password" "$@" || status=$?
    # The daemon goes with the bus anyway; ending it here leaves nothing behind
    # when the temporary homes are removed. A test may have stopped it.
    if [ -n "$daemon" ]; then
        kill -CONT "$daemon" 2>/dev/null || true
        kill "$daemon" 2>/dev/null || true
        wait_for ended "$daemon" || true
    fi
    exit "$status"
fi

if [ $# -eq 0 ]; then
    echo "usage: $0 command [argument...]" >&2
    exit 2
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-keyring.XXXXXX")
trap 'rm -rf "$root"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u GNOME_KEYRING_CONTROL \
    -u SSH_AUTH_SOCK -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u KDE_SESSION_VERSION -u GNOME_DESKTOP_SESSION_ID \
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" \
    timeout -k 5 "${CORVANE_KEYRING_TIMEOUT:-110}" \
    dbus-run-session -- sh "$0" --inside "$@" || status=$?
exit "$status"
