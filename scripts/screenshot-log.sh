#!/usr/bin/env bash
# Takes the pictures of the log window's filter row in use and of its statistics
# (docs/log-filter.png, docs/log-statistics.png): the real program under a
# virtual display against the gateway simulator, with the demo user's year of
# messages, driven with xdotool. Builds in build-demo unless BUILD names another
# build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${CORVANE_SCREENSHOT_DISPLAY:-}" ]; then
    bash scripts/setup.sh imagemagick xdotool
    exec env CORVANE_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x900x24" \
        bash "$0" "$@"
fi

build=${BUILD:-build-demo}
if [ -z "${BUILD:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=OFF \
        -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
fi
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
export LANG=en_GB.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME"

"$build/gateway/corvane-gateway" --demo --port 0 >"$profile/gateway.log" 2>&1 &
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

"$build/corvane" >"$profile/corvane.log" 2>&1 &
pids+=($!)
main=$(xdotool search --sync --name '^Corvane Message Centre$' | head -n 1)
sleep 1
xdotool windowfocus --sync "$main"
xdotool key alt+v l
log=$(xdotool search --sync --name '^Corvane Log$' | head -n 1)
sleep 1
xdotool windowfocus --sync "$log"
xdotool key ctrl+f
xdotool type --delay 60 "cafe"
xdotool key alt+o
xdotool type --delay 30 "$(date -d '-3 months' +%Y-%m-%d)"
sleep 0.5
import -window "$log" docs/log-filter.png
echo "screenshot: docs/log-filter.png"

xdotool key alt+t
stats=$(xdotool search --sync --name '^Corvane Statistics$' | head -n 1)
sleep 1.5
import -window "$stats" docs/log-statistics.png
echo "screenshot: docs/log-statistics.png"
