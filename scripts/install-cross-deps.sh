#!/usr/bin/env bash
# Installs what a cross build for another processor needs, beside the machine's own packages
# (multiarch): Debian's cross toolchain, that processor's Qt and library development packages,
# and qemu to run what was built. Qt's build tools (moc, rcc, uic) are the machine's own, from
# qt6-base-dev-tools.
#   scripts/install-cross-deps.sh arm64
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-}
case $arch in
arm64) ;;
*)
    echo "usage: scripts/install-cross-deps.sh arm64" >&2
    exit 2
    ;;
esac

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
    # The new architecture's package lists, before anything of it can be found.
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -qq update
fi
# pkg-config of that architecture is the pkg-config named after its triplet, which the package
# build passes to CMake.
scripts/install-deps.sh "crossbuild-essential-$arch" "qt6-base-dev:$arch" \
    "qt6-serialport-dev:$arch" "libgl-dev:$arch" "libxcb1-dev:$arch" "zlib1g-dev:$arch" \
    "pkg-config:$arch" \
    qemu-user-static
