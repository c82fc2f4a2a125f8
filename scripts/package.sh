#!/usr/bin/env bash
# Builds the Debian package in one command: installs what is missing, makes a release build
# under /usr with Debian's build flags (hardening included) and packs it with CPack. The .deb
# lands in package/ (or $PACKAGE_DIR); install it with `sudo apt install ./package/<name>.deb`.
# `--arch arm64` builds it for 64-bit Arm boards with the cross toolchain (scripts/cross-build.sh).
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

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Debian's build flags for the architecture built for.
buildflags=(dpkg-buildflags)
[ -z "$arch" ] || buildflags=(env CC=aarch64-linux-gnu-gcc dpkg-architecture -a "$arch" -c dpkg-buildflags)
# CMake reads CXXFLAGS and LDFLAGS when it first configures a folder; it has no CPPFLAGS.
CXXFLAGS="$("${buildflags[@]}" --get CPPFLAGS) $("${buildflags[@]}" --get CXXFLAGS)"
LDFLAGS=$("${buildflags[@]}" --get LDFLAGS)
export CXXFLAGS LDFLAGS
rm -rf "$build_dir"
if [ -n "$arch" ]; then
    BUILD_TYPE=Release scripts/cross-build.sh "$arch" "$build_dir" -DCMAKE_INSTALL_PREFIX=/usr
else
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    cmake --build "$build_dir" --parallel
fi

rm -rf "$out_dir"
cpack --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >/dev/null
rm -rf "$out_dir/_CPack_Packages"
deb=$(ls "$out_dir"/*.deb)
echo "Package: $deb"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb"
fi
