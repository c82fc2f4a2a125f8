#!/usr/bin/env bash
# Builds the Debian package in one command: installs what is missing, makes a release build
# under /usr with Debian's build flags (hardening included) and packs it with CPack. The .deb
# lands in package/ (or $PACKAGE_DIR); install it with `sudo apt install ./package/<name>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${PACKAGE_BUILD_DIR:-build-package}
out_dir=${PACKAGE_DIR:-package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS when it first configures a folder; it has no CPPFLAGS.
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
rm -rf "$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" --parallel

rm -rf "$out_dir"
cpack --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >/dev/null
rm -rf "$out_dir/_CPack_Packages"
deb=$(ls "$out_dir"/*.deb)
echo "Package: $deb"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb"
fi
