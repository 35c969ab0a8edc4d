#!/usr/bin/env bash
# Installs what building, testing and running Corvane need, from Debian's packages,
# and the further packages named as arguments (what one developer script needs).
# Quick and quiet when everything is already there.
set -euo pipefail

# clang and its runtime libraries (libFuzzer, the sanitizers) build the fuzz targets.
# QtKeychain keeps the password in the desktop's keyring; the keyring tests run a real
# GNOME Keyring in a D-Bus session of their own. Qt Charts draws the log's statistics
# (its CMake files need Qt OpenGL's, which Debian keeps in libqt6opengl6-dev).
# bash-completion says where the command-line program's completion file goes; hyperfine
# times whole processes in the benchmarks.
packages=(cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth clang-format desktop-file-utils appstream man-db clang libclang-rt-dev
          qt6-charts-dev libqt6opengl6-dev qtkeychain-qt6-dev gnome-keyring dbus libsecret-tools
          bash-completion hyperfine "$@")
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
