#!/usr/bin/env bash
# Renders the program icon app/icons/corvane.svg into the PNG sizes that the
# program and its installed icons use (app/icons/corvane-<size>.png). Run it
# after changing the SVG and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh librsvg2-bin

for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" app/icons/corvane.svg \
        --output "app/icons/corvane-$size.png"
done
