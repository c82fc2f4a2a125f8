#!/usr/bin/env bash
# Checks the Debian package of a cross build, unpacked, as far as this machine can: the package's
# file name and architecture, programs built for that processor, and the unpacked quorvel-cli run
# under the emulator: its version, and one extraction of the K340 sample, whose record file must
# match the one known to be right byte for byte. The package is a .deb given, or made from a
# build folder through debian/rules.
# Usage: check_cross_package.sh <.deb or build folder> <source folder> <version> <architecture>
#        <emulator command>
set -uo pipefail
package=$1 source=$2 version=$3 arch=$4
read -r -a emulator <<<"$5"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

if [[ $package == *.deb ]]; then
    deb=$package
else
    deb=$(bash "$(dirname "$0")/pack_build_folder.sh" "$source" "$package" "$scratch/out" "$arch") ||
        { echo "FAIL: packing $package"; exit 1; }
fi
expected=attendance-tools_${version}-1_${arch}.deb
[ "$(basename "$deb")" = "$expected" ] && [ -f "$deb" ] && pass "package $expected" ||
    { echo "FAIL: no package $expected: $deb"; exit 1; }
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] && pass "architecture $arch" ||
    fail "architecture $(dpkg-deb -f "$deb" Architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6core6* ]] && pass "depends on Qt's libraries" || fail "depends: $depends"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
case $arch in
arm64) machine="ARM aarch64" ;;
*) machine=$arch ;;
esac
for program in Quorvel Vardeck quorvel-cli vardeck-cli vardeck-terminal-sim; do
    [[ $(file -b "$root/usr/bin/$program") == *"$machine"* ]] && pass "$program is built for $arch" ||
        fail "$program: $(file -b "$root/usr/bin/$program")"
done

cli=("${emulator[@]}" "$root/usr/bin/quorvel-cli")
out=$(env -u DISPLAY LC_ALL=C.UTF-8 "${cli[@]}" --version 2>&1 | head -1)
[ "$out" = "quorvel-cli (Attendance Tools) $version" ] && pass "quorvel-cli --version" ||
    fail "quorvel-cli --version said: $out"
mkdir "$scratch/records"
out=$(env -u DISPLAY LC_ALL=C.UTF-8 "${cli[@]}" --kind k340 -o "$scratch/records" \
    "$source/samples/k340-sample.hex" 2>&1)
[[ $out == *"42 lines, 65 good records, 7 bad records"* ]] && pass "extraction summary" ||
    fail "extraction said: $out"
cmp -s "$scratch/records/K340Hex_End.txt" "$source/tests/packaging/k340-sample-records.txt" &&
    pass "the sample's records" || fail "the sample's records differ from the known ones"

echo "$failures failed"
[ "$failures" -eq 0 ]
