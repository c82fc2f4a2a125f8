#!/usr/bin/env bash
# Times quorvel-cli on the payroll workloads (see bench/README.md):
#   many   200 K340 dumps of 1 MB in one call, against objcopy run over the same files in a loop
#   month  30 daily dumps of a terminal whose memory keeps growing, merged into a daily sheet
#          (.xlsx) with a staff list of 2000 names, the month's days only; on two processors
#          (taskset -c 0,1) and on all, against objcopy converting the same dumps one after
#          another on one processor (taskset -c 0)
# Each command runs RUNS times (default 5), the commands of a set in turn; the medians of the
# wall time and the largest peak RSS are printed, and each speed against objcopy's loop as the
# ratio of the medians.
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

# Runs commands in turn RUNS times, each given as NAME PIN COMMAND (PIN: the processors for
# taskset, "" for all); prints each one's median time and largest peak RSS, and keeps its times
# in $work/t1, $work/t2, ...
inturn() {
    local count=$(($# / 3)) i
    for i in $(seq "$count"); do : >"$work/t$i"; done
    for _ in $(seq "$runs"); do
        for i in $(seq "$count"); do
            local pin=${*:$((3 * i - 1)):1} command=${*:$((3 * i)):1}
            if [ -n "$pin" ]; then
                timed taskset -c "$pin" bash -c "$command" >>"$work/t$i"
            else
                timed bash -c "$command" >>"$work/t$i"
            fi
        done
    done
    for i in $(seq "$count"); do
        printf '%-50s median %6.3f s   peak %7.1f MB\n' "${*:$((3 * i - 2)):1}" \
            "$(cut -d' ' -f1 "$work/t$i" | median)" \
            "$(cut -d' ' -f2 "$work/t$i" | sort -n | tail -1 | awk '{ print $1 / 1024 }')"
    done
}

# The speed of the commands whose times are in $work/tA against those in $work/tB: the
# ratio of B's median time to A's.
speedup() {
    echo "$(cut -d' ' -f1 "$work/t$2" | median) $(cut -d' ' -f1 "$work/t$1" | median)" |
        awk '{ printf "%.2f", $1 / $2 }'
}

echo "== many: 200 dumps of 1 MB ($(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
mkdir -p "$work/many/out" "$work/many/bin"
for i in $(seq -w 1 200); do
    "$dumpgen" --size-mb 1 --seed "$i" --bad-share 0.01 "$work/many/d$i.hex" >/dev/null
done
inturn "quorvel-cli, one call" "" "'$cli' -o '$work/many/out' '$work/many'/d*.hex" \
    "objcopy, a loop" "" \
    "for f in '$work/many'/d*.hex; do objcopy -I ihex -O binary \"\$f\" '$work/many/bin/'\"\$(basename \"\$f\")\".bin; done"
printf '%-50s %6.1fx objcopy'"'"'s speed (target 10x)\n' "quorvel-cli, one call" "$(speedup 1 2)"

echo "== month: 30 growing daily dumps, 2000 staff (load $(cut -d' ' -f1-3 /proc/loadavg))"
mkdir -p "$work/month/out" "$work/month/bin"
"$monthdumps" "$work/month"
month="'$cli' --merge --from 2026-03-01 --to 2026-03-31 --staff '$work/month/staff.csv' --daily '$work/month/out/march.xlsx' -o '$work/month/out' '$work/month'/day*.hex"
inturn "quorvel-cli --merge --daily .xlsx, 2 processors" 0,1 "$month" \
    "objcopy, one dump after another, 1 processor" 0 \
    "for f in '$work/month'/day*.hex; do objcopy -I ihex -O binary \"\$f\" '$work/month/bin/'\"\$(basename \"\$f\")\".bin; done" \
    "quorvel-cli --merge --daily .xlsx, $(nproc) processors" "" "$month"
printf '%-50s %6.2fx objcopy'"'"'s speed (target 2.5x)\n' "month on 2 processors" "$(speedup 1 2)"
printf '%-50s %6.2fx objcopy'"'"'s speed\n' "month on $(nproc) processors" "$(speedup 3 2)"
inturn "quorvel-cli, the dumps alone" "" "'$cli' -o '$work/month/out' '$work/month'/day*.hex"
