#!/usr/bin/env bash
# Brings translations/*.ts up to date with the texts in the sources that the command-line
# programs print (run it after adding or changing one), keeping every translation already made.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -silent -locations none -no-ui-lines -no-obsolete \
    common configurator/core configurator/cli extractor/core extractor/payroll extractor/cli tools/terminal-sim \
    configurator/app/main.cpp extractor/app/main.cpp \
    -ts translations/attendance_zh_CN.ts translations/attendance_en.ts
