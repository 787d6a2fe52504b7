#!/usr/bin/env bash
# Installs with apt-get whatever the build, the program and the tests need and the machine lacks.
# Quiet and quick when everything is there already.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the program's look: "Arial" and the default sans face resolve to Liberation
    fonts-liberation
    # checking the Windows resources, the installed desktop files and the .deb
    python3 binutils-mingw-w64-x86-64 desktop-file-utils appstream
    # driving the real program under a virtual display
    xvfb xauth xdotool x11-utils imagemagick xclip
    # reading the running program as a screen reader does, over AT-SPI on a private D-Bus
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
