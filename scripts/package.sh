#!/usr/bin/env bash
# Builds the Debian packages of Corvane and checks them: a Release build with
# Debian's hardening flags in build-package, then CPack's corvane_<version>_<arch>.deb
# (the program) and corvane-gateway_<version>_<arch>.deb (the gateway simulator).
# Each package must hold exactly the files `cmake --install` puts in place for
# its component, and lintian must report no error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev file lintian

build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_SANITIZE=OFF \
    -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
for pair in corvane:corvane gateway:corvane-gateway; do
    component=${pair%%:*}
    package=${pair#*:}
    debs=("$build/${package}_"*.deb)
    deb=${debs[0]}
    if [ ! -f "$deb" ]; then
        echo "package: no package $package was made" >&2
        status=1
        continue
    fi
    echo "== $deb"
    dpkg-deb --field "$deb" Package Version Architecture Section Depends Suggests
    # The files of the package against those its component installs.
    DESTDIR="$scratch/$component" cmake --install "$build" --prefix /usr \
        --component "$component" >/dev/null
    installed=$(cd "$scratch/$component" && find . -type f -printf '/%P\n' | LC_ALL=C sort)
    packaged=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' |
        LC_ALL=C sort)
    if [ "$installed" = "$packaged" ]; then
        echo "contents: the $(echo "$packaged" | wc -l) installed files"
    else
        echo "package: $package differs from the installed files (< installed, > packaged):" >&2
        diff <(echo "$installed") <(echo "$packaged") >&2 || true
        status=1
    fi
    lintian --fail-on error "$deb" || status=1
done
[ "$status" -eq 0 ] && echo "package: the packages are in $build/"
exit "$status"
