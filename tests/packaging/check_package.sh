#!/usr/bin/env bash
# Checks the Debian package as a user and a packager would, unpacked into a scratch root: the
# files are there and nothing else, the unpacked programs answer --version and --help without a
# display and start from their desktop entries' Exec lines (Quorvel with a sample dump for its
# %f), a dump is of the package's MIME type, the desktop entries and AppStream metadata
# validate, lintian finds no error, and every place that shows the version shows the project's.
# The package is a .deb given, or made from a build folder through debian/rules.
# Usage: check_package.sh <.deb or build folder> <source folder> <version> <release date>
set -uo pipefail
package=$1 source=$2 version=$3 release_date=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

if [[ $package == *.deb ]]; then
    deb=$package
else
    deb=$(bash "$(dirname "$0")/pack_build_folder.sh" "$source" "$package" "$scratch/out") ||
        { echo "FAIL: packing $package"; exit 1; }
fi
[ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# --- control fields ---------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = attendance-tools ] && pass "package name" || fail "package name $(field Package)"
[ "$(field Version)" = "$version-1" ] && pass "package version" || fail "package version $(field Version)"
depends=$(field Depends)
# libxcb1 comes with a Quorvel built with its taskbar hint, which needs libxcb1-dev to build.
for needed in "fonts-wqy-zenhei | fonts-noto-cjk" qt6-translations-l10n qt6-qpa-plugins \
    libqt6widgets6 libqt6serialport6 libxcb1; do
    [[ $depends == *"$needed"* ]] && pass "depends on $needed" || fail "no dependency $needed in: $depends"
done

# --- files: what must be there, and no program beyond the three ------------------------------
doc=usr/share/doc/attendance-tools
expected=(
    usr/bin/Vardeck usr/bin/Quorvel usr/bin/quorvel-cli usr/bin/vardeck-cli usr/bin/vardeck-terminal-sim
    usr/share/applications/org.example.vardeck.desktop
    usr/share/applications/org.example.quorvel.desktop
    usr/share/metainfo/org.example.vardeck.metainfo.xml
    usr/share/metainfo/org.example.quorvel.metainfo.xml
    usr/share/man/man1/Vardeck.1.gz usr/share/man/man1/Quorvel.1.gz
    usr/share/man/man1/quorvel-cli.1.gz usr/share/man/man1/vardeck-cli.1.gz
    usr/share/man/man1/vardeck-terminal-sim.1.gz
    usr/share/man/zh_CN/man1/Vardeck.1.gz usr/share/man/zh_CN/man1/Quorvel.1.gz
    usr/share/man/zh_CN/man1/quorvel-cli.1.gz usr/share/man/zh_CN/man1/vardeck-cli.1.gz
    usr/share/man/zh_CN/man1/vardeck-terminal-sim.1.gz
    usr/share/mime/packages/org.example.quorvel.xml
    usr/share/attendance-tools/translations/attendance_zh_CN.qm
    usr/share/attendance-tools/translations/attendance_en.qm
    "$doc/copyright" "$doc/changelog.gz" "$doc/changelog.Debian.gz" "$doc/README.md.gz"
    "$doc/examples/bmp.txt" "$doc/examples/k340-sample.hex" "$doc/examples/k560-sample.hex"
)
for icon in org.example.vardeck org.example.quorvel; do
    expected+=("usr/share/icons/hicolor/scalable/apps/$icon.svg")
    for size in 32 48 64 128 256; do
        expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")
    done
done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "missing $file"
done
pass "${#expected[@]} expected files checked"
programs=$(cd "$root" && find . -type f -perm -u+x | LC_ALL=C sort | tr '\n' ' ')
[ "$programs" = "./usr/bin/Quorvel ./usr/bin/Vardeck ./usr/bin/quorvel-cli ./usr/bin/vardeck-cli ./usr/bin/vardeck-terminal-sim " ] &&
    pass "only the programs are executable (no tests, benchmarks or generators)" ||
    fail "executables: $programs"
[ -z "$(cd "$root" && find . -path ./usr/share -prune -o -path ./usr/bin -prune -o -type f -print)" ] &&
    pass "nothing outside usr/bin and usr/share" || fail "files outside usr/bin, usr/share"

# --- the unpacked programs, with no display at all -------------------------------------------
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for program in Vardeck Quorvel quorvel-cli vardeck-cli vardeck-terminal-sim; do
    out=$("${nodisplay[@]}" LC_ALL=C.UTF-8 "$root/usr/bin/$program" --version 2>&1 | head -1)
    [ "$out" = "$program (Attendance Tools) $version" ] && pass "$program --version" ||
        fail "$program --version said: $out"
done
# The translations are installed where the programs look for them: a Chinese locale gets Chinese.
out=$("${nodisplay[@]}" LC_ALL=zh_CN.UTF-8 "$root/usr/bin/quorvel-cli" --help 2>&1)
[[ $out == *"用法"* ]] && pass "quorvel-cli --help in Chinese" || fail "quorvel-cli --help in zh_CN said: $out"
out=$("${nodisplay[@]}" LC_ALL=C.UTF-8 "$root/usr/bin/Quorvel" --help 2>&1)
[[ $out == *"Usage: $root/usr/bin/Quorvel [options]"*"--version"* ]] && pass "Quorvel --help" ||
    fail "Quorvel --help said: $out"

# Each desktop entry's Exec line starts its program (offscreen): it must still run after 2 s. A
# file the entry takes (%f) is a sample dump, as a file manager passes it on a double-click.
sample=$root/$doc/examples/k340-sample.hex
for entry in "$root"/usr/share/applications/*.desktop; do
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    program=${exec_line%% *}
    [ -x "$root/usr/bin/$program" ] || { fail "$(basename "$entry"): Exec $program not in usr/bin"; continue; }
    arguments=${exec_line#"$program"}
    QT_QPA_PLATFORM=offscreen HOME=$scratch timeout 2 "$root/usr/bin/$program" ${arguments//%f/$sample} \
        >"$scratch/start.log" 2>&1
    status=$?
    [ $status -eq 124 ] && pass "$(basename "$entry") starts $program" ||
        { fail "$program from $(basename "$entry") ended with $status"; cat "$scratch/start.log"; }
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] && pass "icon $icon" ||
        fail "$(basename "$entry"): no icon $icon"
done

# --- the dumps' MIME type, as a desktop sees it once the package's database is built --------
mime_home=$scratch/mime-home
mkdir -p "$mime_home"
cp -r "$root/usr/share/mime" "$mime_home/mime"
update-mime-database "$mime_home/mime" || fail "update-mime-database"
mime_of() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        XDG_DATA_HOME="$mime_home" XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$1" 2>&1
}
samples=$scratch/mime-samples
mkdir -p "$samples"
for name in dump.hex dump.ihex dump.ihx dump-without-extension; do
    cp "$sample" "$samples/$name"
done
printf 'Not a dump: just a line of text.\n' >"$samples/notes-without-extension"
for name in dump.hex dump.ihex dump.ihx dump-without-extension; do
    type=$(mime_of "$samples/$name")
    [ "$type" = text/x-ihex ] && pass "$name is text/x-ihex" || fail "$name is '$type', not text/x-ihex"
done
type=$(mime_of "$samples/notes-without-extension")
[ "$type" != text/x-ihex ] && pass "plain text is not taken for a dump ($type)" ||
    fail "plain text taken for text/x-ihex"
grep -q '^MimeType=.*text/x-ihex;' "$root/usr/share/applications/org.example.quorvel.desktop" &&
    pass "Quorvel's entry opens text/x-ihex" || fail "Quorvel's entry names no text/x-ihex"

# --- manual pages: both languages, each with its exit status, files and the other programs ---
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/zh_CN/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    text=$(zcat "$page")
    case $page in
    */zh_CN/*) sections=("退出状态" "文件" "参见") ;;
    *) sections=("EXIT STATUS" "FILES" "SEE ALSO") ;;
    esac
    for section in "${sections[@]}"; do
        grep -q "^\.SH \"\?$section\"\?\$" <<<"$text" || fail "$page has no section $section"
    done
    seealso=$(sed -n '/^\.SH \(SEE ALSO\|参见\)/,$p' <<<"$text" | tr -d '\\')
    for other in Vardeck Quorvel vardeck-cli quorvel-cli vardeck-terminal-sim; do
        [ "$other" = "$name" ] || [[ $seealso == *"$other (1)"* ]] ||
            fail "$page does not name $other in its SEE ALSO"
    done
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
pass "manual pages in English and Chinese"

# --- validators -------------------------------------------------------------------------------
desktop-file-validate "$root"/usr/share/applications/*.desktop && pass "desktop-file-validate" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml && pass "appstreamcli" ||
    fail "appstreamcli validate"
# Running as root draws a note from lintian; only its tags matter.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] && pass "lintian: no errors" || fail "lintian found errors"

# --- one version everywhere -------------------------------------------------------------------
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    grep -q "<release version=\"$version\" date=\"$release_date\">" "$metainfo" &&
        pass "release in $(basename "$metainfo")" || fail "$(basename "$metainfo"): no release $version $release_date"
done
newest=$(grep -m1 '^## ' "$source/CHANGELOG.md")
[ "$newest" = "## $version ($release_date)" ] && pass "CHANGELOG.md newest entry" ||
    fail "CHANGELOG.md newest entry is '$newest', not '## $version ($release_date)'"
zcat "$root/$doc/changelog.Debian.gz" | head -1 | grep -q "^attendance-tools ($version-1) " &&
    pass "Debian changelog" || fail "Debian changelog: $(zcat "$root/$doc/changelog.Debian.gz" | head -1)"
debian_date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
[ "$debian_date" = "$release_date" ] && pass "Debian changelog's date" ||
    fail "debian/changelog's newest entry is of $debian_date, not $release_date"

echo "$failures failure(s)"
[ $failures -eq 0 ]
