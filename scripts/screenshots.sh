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
# Vardeck after a click on 设置考勤机 with a USB adapter's long stable name in the port box,
# which this machine does not have: the status line shortens the name in the middle, and the
# whole message (with this machine's ports) is the tooltip. The screen is shot whole, since the
# tooltip is a window of its own, and cut down to the two windows.
capture_status_line() {
    local output=$1 id
    "$build_dir/configurator/app/Vardeck" &
    local pid=$!
    id=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    sleep 1
    # A click into the port box opens its list of ports; typing goes on into the box.
    xdotool mousemove --window "$id" 44 28 click 1
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 5 "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0"
    xdotool key Escape
    xdotool mousemove --window "$id" 242 92 click 1
    sleep 0.5
    xdotool mousemove --window "$id" 30 276
    sleep 2
    import -window root "$work/screen.png"
    # The black background around the two windows becomes white: a black border joins every
    # piece of it, so one fill from a corner reaches them all.
    convert "$work/screen.png" -trim +repage -bordercolor black -border 1 \
        -fill white -draw "color 0,0 floodfill" -shave 1x1 "$output"
    kill "$pid"
    wait "$pid" || true
}
# Quorvel writes beside itself when it can: give it a folder of its own. The file dialog keeps
# its history in $HOME, so that is a scratch folder too.
cp "$build_dir/extractor/app/Quorvel" "$work/Quorvel"
export HOME=$work
capture "$build_dir/configurator/app/Vardeck" docs/vardeck.png
capture "$work/Quorvel" docs/quorvel.png
capture_status_line docs/vardeck-status-line.png
echo "Made docs/vardeck.png, docs/quorvel.png and docs/vardeck-status-line.png"
