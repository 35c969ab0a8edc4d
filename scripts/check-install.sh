#!/usr/bin/env bash
# Installs a build folder into a temporary root, as a package does (prefix
# /usr), and checks what lands there: exactly the expected files, the desktop
# entry (desktop-file-validate), the AppStream metadata (appstreamcli), the
# icons in their sizes, the manual pages (man, lexgrog) and the bash
# completion (bash -n). The test command runs it as the test "install_tree".
#   check-install.sh BUILD_DIR APP_ID     ($CMAKE: the cmake to install with)
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR APP_ID}
id=${2:?usage: check-install.sh BUILD_DIR APP_ID}
root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-install.XXXXXX")
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
usr=$root/usr
failures=0
fail() {
    echo "check-install: $*" >&2
    failures=$((failures + 1))
}

sizes=(16 32 48 64 128 256)
expected=(
    bin/corvane
    bin/corvane-cli
    bin/corvane-gateway
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/corvane.1.gz
    share/man/man1/corvane-cli.1.gz
    share/bash-completion/completions/corvane-cli
    share/man/man1/corvane-gateway.1.gz
    share/doc/corvane/copyright
    share/doc/corvane/changelog.gz
    share/doc/corvane/examples/Corvane.INI
    share/doc/corvane-gateway/copyright
    share/doc/corvane-gateway/changelog.gz
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
found=$(cd "$usr" && find . -type f -printf '%P\n' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$found" != "$wanted" ]; then
    fail "installed files differ from the expected ones (< installed, > expected):"
    diff <(echo "$found") <(echo "$wanted") >&2 || true
fi

for program in corvane corvane-cli corvane-gateway; do
    [ -x "$usr/bin/$program" ] || fail "$program is not an executable program"
done

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry rejected"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "desktop entry names another icon"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "AppStream metadata rejected: $(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml")"
# The metadata together with the desktop entry and the icons it points to.
appstreamcli validate-tree --no-net "$root" >/dev/null ||
    fail "installed tree rejected: $(appstreamcli validate-tree --no-net "$root")"

# A PNG's width and height are the big-endian 32-bit numbers at bytes 16 and 20.
for size in "${sizes[@]}"; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || continue
    read -r -a header < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3]))
    height=$(((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7]))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
        fail "$size-pixel icon is $width x $height"
done
grep -q "<svg" "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon is no SVG"

for page in corvane corvane-cli corvane-gateway; do
    file="$usr/share/man/man1/$page.1.gz"
    [ -f "$file" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) ||
        fail "man cannot show $page(1)"
    [ -z "$warnings" ] || fail "man warns about $page(1): $warnings"
    lexgrog "$file" | grep -q ": \"$page - " || fail "$page(1) has no proper NAME line"
done

completion="$usr/share/bash-completion/completions/corvane-cli"
if [ -f "$completion" ]; then
    bash -n "$completion" || fail "the bash completion of corvane-cli is no bash script"
    grep -q "^ *complete -F _corvane_cli corvane-cli" "$completion" ||
        fail "the bash completion does not complete corvane-cli"
fi

if [ "$failures" -gt 0 ]; then
    echo "check-install: $failures problem(s)" >&2
    exit 1
fi
echo "check-install: installed tree is complete and valid"
