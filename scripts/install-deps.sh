#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the tools need.
# Only what is missing is installed; as a normal user it asks sudo for the install.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    # Quorvel asks X11 to leave its window out of the taskbar through libxcb; without it the
    # build leaves the hint out.
    libxcb1-dev
    xvfb xauth fonts-wqy-zenhei
    # The network tests start a real serial device server.
    ser2net
    # Qt's own texts in Chinese; the package names it as a dependency too.
    qt6-translations-l10n
    # lupdate and lrelease for the programs' own translations.
    qt6-l10n-tools
    # Building the Debian package (debian/) and the checks its test runs.
    dpkg-dev debhelper file lintian appstream desktop-file-utils
    # Workbooks are zip archives the extractor compresses with zlib; its tests read them back
    # and have a spreadsheet program show them.
    zlib1g-dev python3-openpyxl libreoffice-calc-nogui
    # The package test asks what type a dump is, as a desktop does.
    shared-mime-info xdg-utils libfile-mimeinfo-perl
    # The sanitizer and fuzz build.
    clang libclang-rt-14-dev
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# Another install may hold the package lock (a second build on the same machine): wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
