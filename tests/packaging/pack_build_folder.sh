#!/usr/bin/env bash
# Packs a build folder that is already built into the Debian package, through debian/rules'
# own binary steps: a scratch source folder holds a copy of debian/ (the steps write into it)
# and links to the rest of the source, debian/rules' build folder is a link to the given one, and
# dh's build stamp says the build is done, so that nothing is configured or built again.
# Prints the path of the package.
# Usage: pack_build_folder.sh <source folder> <build folder> <output folder> [architecture]
set -euo pipefail
source=$1 build=$2 out=$3 arch=${4:-$(dpkg-architecture -qDEB_HOST_ARCH)}

src=$out/src
mkdir -p "$src"
cp -r "$source/debian" "$src/debian"
for entry in "$source"/*; do
    [ "$(basename "$entry")" = debian ] || ln -s "$entry" "$src/"
done
ln -s "$(realpath "$build")" "$src/obj-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)"
package=$(sed -n 's/^Package: //p' "$src/debian/control")
echo "$package" >"$src/debian/debhelper-build-stamp"
(cd "$src" && dpkg-architecture -a "$arch" -c debian/rules binary) >"$out/pack.log" 2>&1 ||
    { cat "$out/pack.log" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
echo "$out/${package}_${version}_$arch.deb"
