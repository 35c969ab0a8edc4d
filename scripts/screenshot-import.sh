#!/usr/bin/env bash
# Takes docs/import-preview.png and docs/import-preview-outlook.png: the preview
# of File, "Import Contacts..." in the demo (scripts/run-demo.sh), first for a
# phone's vCard file with a contact already present, one with another number
# (set to be replaced), names that the conversion changed and a card without a
# number, then for the Outlook CSV fixture saved as UTF-16. Runs the real
# program on a virtual display of its own (Xvfb), driven with xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${CORVANE_SCREENSHOT_DISPLAY:-}" ]; then
    bash scripts/setup.sh imagemagick xdotool
    exec env CORVANE_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$0" "$@"
fi

build=${CORVANE_DEMO_BUILD:-build-demo}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=OFF \
    -DCORVANE_TESTS=OFF >/dev/null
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

# A phone's export as the demo user might have it: vCard 2.1 and 3.0 cards.
cat >"$HOME/phone-contacts.vcf" <<'VCF'
BEGIN:VCARD
VERSION:3.0
FN:Ann Smith
TEL;TYPE=CELL:+44 7700 900123
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:Bob Jones
TEL;TYPE=CELL:07700 900999
CATEGORIES:Team
END:VCARD
BEGIN:VCARD
VERSION:2.1
N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nowak;=C5=81ukasz;;;
FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=81ukasz Nowak
TEL;CELL;PREF:+48 601 234 567
TEL;HOME:+48 22 123 45 67
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:Renée Dubois
TEL;TYPE=CELL:06 12 34 56 78
CATEGORIES:Team,Family
END:VCARD
BEGIN:VCARD
VERSION:4.0
FN:Ödön Szőke
TEL;VALUE=uri;TYPE=cell:tel:+36-30-123-4567
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:Carl Numberless
EMAIL:carl@example.com
END:VCARD
BEGIN:VCARD
VERSION:3.0
FN:Zoë Hart
TEL;TYPE=CELL:07700 900 222
END:VCARD
VCF

"$build/corvane" >"$profile/corvane.log" 2>&1 &
pids+=($!)
main=$(xdotool search --sync --name '^Corvane Message Centre$' | head -n 1)
sleep 1

# File, Import Contacts..., the file typed into the standard file dialog.
import_file() {
    xdotool windowfocus --sync "$main"
    xdotool key --delay 150 alt+f i
    sleep 1.5
    xdotool type --delay 15 "$1"
    xdotool key Return
    sleep 2
    preview=$(xdotool search --name '^Import Contacts$' | tail -n 1)
    xdotool windowmove --sync "$preview" 60 60
    xdotool windowfocus --sync "$preview"
    sleep 0.5
}

import_file "$HOME/phone-contacts.vcf"
# The row of "Bob Jones", whose number differs from the stored one: replace it.
xdotool key --delay 100 Down alt+r
sleep 0.5
import -window "$preview" docs/import-preview.png
xdotool key Return
sleep 1

import_file "$PWD/tests/fixtures/contacts/outlook_utf16.csv"
import -window "$preview" docs/import-preview-outlook.png
xdotool key Escape
sleep 0.5
echo "screenshot: docs/import-preview.png docs/import-preview-outlook.png"
