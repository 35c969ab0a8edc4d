#!/usr/bin/env bash
# Takes docs/send-confirmation.png and docs/send-progress.png: a personal message
# sent to a group of 40 customers, first the look before the send (with the
# credit the simulator reports), then the main window half way through, with its
# progress bar and Stop button. Runs on a virtual display of its own (Xvfb), with
# the gateway simulator answering each line late, and a throw-away demo user as
# scripts/run-demo.sh makes one, given 40 more contacts and a group of them.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${CORVANE_SCREENSHOT_DISPLAY:-}" ]; then
    bash scripts/setup.sh imagemagick xdotool
    exec env CORVANE_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$0" "$@"
fi

build=build-demo
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=OFF \
    -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target corvane corvane-gateway corvane-demo-profile >/dev/null

profile=$(mktemp -d "${TMPDIR:-/tmp}/corvane-shot.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$profile"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" HOME="$profile/home"
export XDG_RUNTIME_DIR="$profile/runtime"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Each answer 600 ms late: the send of 40 takes half a minute.
"$build/gateway/corvane-gateway" --demo --port 0 --delay 600 >"$profile/gateway.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
    if [[ "$(head -n 1 "$profile/gateway.log")" =~ ^Listening\ on\ 127\.0\.0\.1:([0-9]+) ]]; then
        port=${BASH_REMATCH[1]}
        break
    fi
    sleep 0.1
done
[ -n "$port" ] || { echo "screenshot: the gateway simulator did not start" >&2; exit 1; }
"$build/tools/corvane-demo-profile" --port "$port" >/dev/null

# 40 customers and the group of them, in the data files' own form.
data="$XDG_DATA_HOME/Corvane/Data"
first=(Amelia Bartholomew Chloe Dmitri Eleanor Farid Grace Hamish Ingrid Jonah)
last=(Okafor Lindqvist Moreau Patel)
group="Customers"
for i in $(seq 0 39); do
    name="${first[i % 10]} ${last[i / 10]}"
    printf '"%s",4477009%05d\r\n' "$name" "$((i + 100))" >>"$data/Addbook.dat"
    group="$group,\"$name\""
done
printf '%s\r\n' "$group" >>"$data/Groups.dat"

"$build/corvane" >"$profile/corvane.log" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --name '^Corvane Message Centre$' | head -n 1)
sleep 1
xdotool windowfocus --sync "$window"
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
click 40 91                          # the group " Customers", first in the list
click 300 200                        # the message editor
xdotool type --delay 15 "Dear {first}, your order is ready to collect from the Front Desk."
sleep 0.5
click 336 513                        # Send
confirm=$(xdotool search --sync --name '^Confirm Send$' | head -n 1)
sleep 1
import -window "$confirm" docs/send-confirmation.png
echo "screenshot: docs/send-confirmation.png"
xdotool windowfocus --sync "$confirm"
xdotool key Return                   # Send
sleep 8
import -window "$window" docs/send-progress.png
echo "screenshot: docs/send-progress.png"
xdotool windowfocus --sync "$window"
xdotool key Escape                   # Stop
sleep 2
