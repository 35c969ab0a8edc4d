#!/usr/bin/env bash
# Takes docs/screenshot-dark.png: the main window under a dark palette, in the
# middle of sending a message to a group. The palette comes the way a desktop
# gives it to Qt programs: the qt6ct platform theme with its "darker" colour
# scheme and the Fusion style. Runs on a virtual display of its own (Xvfb), with
# the gateway simulator and a throw-away demo user as scripts/run-demo.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${CORVANE_SCREENSHOT_DISPLAY:-}" ]; then
    bash scripts/setup.sh qt6ct imagemagick xdotool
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
mkdir -p "$XDG_CONFIG_HOME/qt6ct" "$XDG_DATA_HOME" "$HOME"
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

# Replies two seconds late, so the send is still going when the picture is taken.
"$build/gateway/corvane-gateway" --demo --port 0 --delay 2000 >"$profile/gateway.log" 2>&1 &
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

QT_QPA_PLATFORMTHEME=qt6ct "$build/corvane" >"$profile/corvane.log" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --name '^Corvane Message Centre$' | head -n 1)
sleep 1
xdotool windowfocus --sync "$window"
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
click 40 91                          # the group " Team" in the recipient list
click 300 200                        # the message editor
xdotool type --delay 20 "Meeting moved to 3pm: bring the \$20 for 'lunch'"
click 336 513                        # Send
sleep 3
import -window "$window" docs/screenshot-dark.png
echo "screenshot: docs/screenshot-dark.png"
