#!/usr/bin/env bash
# Installs what is missing, builds, starts a simulated terminal on a pseudo-terminal and opens
# both tools. The configurator's port box takes the path printed below.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir=${BUILD_DIR:-build}

link=${TERMINAL_LINK:-/tmp/vardeck-terminal}
log=$(mktemp -t terminal-sim.XXXXXX.log)
"$build_dir/tools/terminal-sim/terminal-sim" --link "$link" >"$log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q '^PORT ' "$log" && break; sleep 0.1; done
port=$(sed -n 's/^PORT //p' "$log" | head -n 1)
[ -n "$port" ] || { echo "The simulated terminal did not start:"; cat "$log"; exit 1; }

echo "Simulated terminal (machine number 18) on $port, also reachable as $link."
echo "Type $link into the 串口 box of the configurator. Its exchanges are logged in $log."

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the tools under a virtual X server (xvfb-run)."
    exec_gui=(xvfb-run -a -s "-screen 0 1280x800x24")
else
    exec_gui=()
fi
"${exec_gui[@]}" bash -c '"$1/extractor/app/Quorvel" & "$1/configurator/app/Vardeck"; wait' _ "$build_dir"
