#!/usr/bin/env bash
# Times quorvel-cli on the payroll workloads (see bench/README.md):
#   many   200 K340 dumps of 1 MB in one call, against objcopy run over the same files in a loop
#   month  30 daily dumps of a terminal whose memory keeps growing, merged into a daily sheet
#          (.xlsx) with a staff list of 2000 names, the month's days only
# Each command runs RUNS times (default 5), the two of a pair in turn; the medians of the wall
# time and the largest peak RSS are printed.
# Usage: bench/extractor/payroll-bench.sh [BUILD_DIR [RUNS [WORK_DIR]]]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/payroll-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cli=$build/extractor/cli/quorvel-cli
dumpgen=$build/tools/dumpgen/dumpgen
monthdumps=$build/bench/extractor/bench_monthdumps
command -v objcopy >/dev/null || { echo "objcopy is missing (binutils)" >&2; exit 1; }

# Wall seconds and peak RSS (KB) of one run of "$@", its output thrown away.
timed() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || {
        echo "failed: $*" >&2
        exit 1
    }
    cat "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs two commands in turn RUNS times; prints each one's median time and largest peak RSS.
paired() {
    local name_a=$1 name_b=$2 a=$3 b=$4
    : >"$work/a" && : >"$work/b"
    for _ in $(seq "$runs"); do
        timed bash -c "$a" >>"$work/a"
        [ -z "$b" ] || timed bash -c "$b" >>"$work/b"
    done
    for side in a b; do
        [ -s "$work/$side" ] || continue
        local name=$name_a
        [ $side = a ] || name=$name_b
        printf '%-34s median %6.3f s   peak %7.1f MB\n' "$name" \
            "$(cut -d' ' -f1 "$work/$side" | median)" \
            "$(cut -d' ' -f2 "$work/$side" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
    done
}

echo "== many: 200 dumps of 1 MB ($(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
mkdir -p "$work/many/out" "$work/many/bin"
for i in $(seq -w 1 200); do
    "$dumpgen" --size-mb 1 --seed "$i" --bad-share 0.01 "$work/many/d$i.hex" >/dev/null
done
paired "quorvel-cli, one call" "objcopy, a loop" \
    "'$cli' -o '$work/many/out' '$work/many'/d*.hex" \
    "for f in '$work/many'/d*.hex; do objcopy -I ihex -O binary \"\$f\" '$work/many/bin/'\"\$(basename \"\$f\")\".bin; done"
printf '%-34s %6.1fx objcopy'"'"'s speed (target 10x)\n' "quorvel-cli, one call" \
    "$(echo "$(cut -d' ' -f1 "$work/b" | median) $(cut -d' ' -f1 "$work/a" | median)" | awk '{ print $1 / $2 }')"

echo "== month: 30 growing daily dumps, 2000 staff (load $(cut -d' ' -f1-3 /proc/loadavg))"
mkdir -p "$work/month/out"
"$monthdumps" "$work/month"
paired "quorvel-cli --merge --daily .xlsx" "" \
    "'$cli' --merge --from 2026-03-01 --to 2026-03-31 --staff '$work/month/staff.csv' --daily '$work/month/out/march.xlsx' -o '$work/month/out' '$work/month'/day*.hex" ""
paired "quorvel-cli, the dumps alone" "" \
    "'$cli' -o '$work/month/out' '$work/month'/day*.hex" ""
