#!/usr/bin/env bash
# Remakes the window screenshots under docs/: builds, then runs each program under a virtual X
# server and captures its window. Quorvel is shown after a run on the K340 sample dump.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SCREENSHOTS_UNDER_XVFB:-}" ]; then
    scripts/install-deps.sh imagemagick xdotool
    scripts/build.sh
    SCREENSHOTS_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
build_dir=$(realpath "${BUILD_DIR:-build}")
# A fixed folder, so the path the picture shows stays the same from one run to the next.
work=${TMPDIR:-/tmp}/attendance-screenshots
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cp samples/k340-sample.hex "$work/"

capture() {
    local program=$1 output=$2 id
    "$program" &
    local pid=$!
    id=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    sleep 1
    if [ "$output" = docs/quorvel.png ]; then
        # "…" opens the file dialog; its name box takes the path, then 读取Hex runs.
        xdotool mousemove --window "$id" 323 105 click 1
        sleep 1
        xdotool type --delay 10 "$work/k340-sample.hex"
        xdotool key Return
        sleep 0.5
        xdotool mousemove --window "$id" 129 365 click 1
        sleep 1
        xdotool mousemove 0 0
    fi
    import -window "$id" "$output"
    kill "$pid"
    wait "$pid" || true
}
# Quorvel writes beside itself when it can: give it a folder of its own. The file dialog keeps
# its history in $HOME, so that is a scratch folder too.
cp "$build_dir/extractor/app/Quorvel" "$work/Quorvel"
export HOME=$work
capture "$build_dir/configurator/app/Vardeck" docs/vardeck.png
capture "$work/Quorvel" docs/quorvel.png
echo "Made docs/vardeck.png and docs/quorvel.png"
