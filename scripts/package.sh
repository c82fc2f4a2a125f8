#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage, in one command: installs what is
# missing, builds a copy of this tree in build-package/ (so the checkout stays as it is), runs
# the tests unless DEB_BUILD_OPTIONS holds nocheck, and runs lintian on the result. The .deb
# lands in package/ (or $PACKAGE_DIR); install it with `sudo apt install ./package/<name>.deb`.
# `--arch arm64` builds it for 64-bit Arm boards through the same debian/rules with the cross
# toolchain (dpkg-buildpackage -a arm64); its tests are not run here, as in any cross build of a
# Debian package (scripts/test.sh arm64 runs them under qemu).
set -euo pipefail
cd "$(dirname "$0")/.."
arch=
case ${1:-} in
--arch)
    arch=${2:?--arch needs an architecture: arm64}
    [ "$arch" = arm64 ] || { echo "package.sh: --arch takes arm64" >&2; exit 2; }
    ;;
"") ;;
*)
    echo "usage: scripts/package.sh [--arch arm64]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
build_dir=${PACKAGE_BUILD_DIR:-build-package${arch:+-$arch}}
out_dir=${PACKAGE_DIR:-package}

build_options=(-us -uc -b -J"$(nproc)")
if [ -n "$arch" ]; then
    scripts/install-cross-deps.sh "$arch"
    build_options+=(-a "$arch" "--build-profiles=cross,nocheck")
    export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
elif [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    build_options+=(--build-profiles=nocheck)
fi

# The tree as it is, without build folders, earlier packages or version control.
rm -rf "$build_dir"
mkdir -p "$build_dir/src"
tar -c --exclude-vcs --exclude='./build*' --exclude="./$out_dir" --exclude=./package \
    --exclude=./compile_commands.json . | tar -x -C "$build_dir/src"
(cd "$build_dir/src" && dpkg-buildpackage "${build_options[@]}")

rm -rf "$out_dir"
mkdir -p "$out_dir"
# The package, its debug symbols, and the record of the build.
mv "$build_dir"/*.deb "$build_dir"/*.buildinfo "$build_dir"/*.changes "$out_dir"/
deb=$(ls "$out_dir"/attendance-tools_*.deb)
echo "Package: $deb"
lintian --fail-on error "$deb"
