#!/usr/bin/env bash
# Renders the PNG sizes of the program icons from their SVGs (needs rsvg-convert, librsvg2-bin).
# The PNGs are kept in the repository so that building needs no SVG tools; run this after
# changing an SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for svg in *.svg; do
    name=${svg%.svg}
    for size in 32 48 64 128 256; do
        mkdir -p "$size"
        rsvg-convert --width "$size" --height "$size" "$svg" --output "$size/$name.png"
    done
done
