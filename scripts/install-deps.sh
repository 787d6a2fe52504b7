#!/usr/bin/env bash
# Installs with apt-get the named groups of packages, whatever of them the machine lacks, naming
# them and showing apt's own progress. Says nothing when all is there.
#   bash scripts/install-deps.sh [group...]     (no group: native)
#   native  the build, the program, the tests and the Debian package: the README's two commands
#   win64   the Windows program: Debian's Qt source built with MinGW-w64 (build-win64.sh)
#   wine    walking the Windows program through under Wine (build-win64.sh --test)
#   msi     packing the Windows program into its installer, the same bytes twice (build-msi.sh)
#   twice   a release's file made a second time under another locale, and diffoscope to show how
#           two builds differ (scripts/lib/twice.sh, release.sh)
#   reprotest  building a release's Debian package twice and comparing the two (release-deb.sh)
#   installed  checking an installed Debian package as a desktop and a user meet it (check-deb.sh)
#   web     the web page: the score core built with Debian's emscripten (build-web.sh)
#   webtest walking the web page through in headless Chromium (build-web.sh --test)
#   debian-root  making a pristine Debian root to run a command in (debian-root.sh)
#   lint    the linters of the test command (lint.sh), and a group for each of them alone, named
#           as it is: shellcheck, pyflakes, docs, clang-format, clang-tidy
set -euo pipefail
# shellcheck source=scripts/lib/host.sh  # the path is made at run time
source "$(dirname "$0")/lib/host.sh"

# what several groups share
# the program's look: "Arial" and the default sans face resolve to Liberation
look=(fonts-liberation)
# a desktop of a test's own: display, session bus, window manager, mouse and keyboard
test_desktop=(xvfb dbus-daemon openbox xdotool)
# the tests that drive the program, on Debian's pytest, python-xlib and Pillow
test_drivers=(python3-pytest python3-tenacity python3-xlib python3-pil)
# reading the Windows program's resources
pe_reader=(python3-pefile)

# the build of the program, its tests and benchmarks, as the ci preset makes it
build=(
    cmake ninja-build g++ pkg-config python3
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libwayland-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)

native=(
    # build, and the fuzz preset's compiler
    "${build[@]}" clang libclang-rt-dev clang-format
    "${look[@]}"
    # checking the Windows resources and the installed desktop files
    python3 binutils-mingw-w64-x86-64 desktop-file-utils appstream "${pe_reader[@]}"
    # the Debian package: debhelper builds it, lintian checks it
    build-essential dpkg-dev debhelper lintian
    # the tests' desktop, with X authority, a second window manager and the clipboard
    "${test_desktop[@]}" xauth xfwm4 xclip
    # the window managers of GNOME and KDE Plasma (KWin's frames come with its Breeze style),
    # and Wayland: weston, KWin's and mutter's own compositors (mutter's with XWayland), and
    # Qt's Wayland plugin that users of those desktops have
    mutter kwin-x11 kwin-style-breeze weston kwin-wayland xwayland qt6-wayland
    "${test_drivers[@]}" python3-pytest-forked
    # reading the running program as a screen reader does, over AT-SPI
    at-spi2-core python3-gi gir1.2-atspi-2.0
)
win64=(
    cmake ninja-build dpkg-dev perl xz-utils debian-archive-keyring time
    qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix mingw-w64-tools
)
# reading the installer's Start menu shortcut
lnk_reader=(python3-liblnk)
wine=(
    wine wine64 "${look[@]}" "${test_desktop[@]}" "${test_drivers[@]}" "${pe_reader[@]}"
    "${lnk_reader[@]}"
)
# wixl builds the installer, and msibuild sets its package code; faketime holds wixl's clock at
# the last commit's time, which it stamps into the installer
msi=(wixl msitools faketime python3)
twice=(locales-all diffoscope-minimal)
# reprotest varies the clock with faketime and the order of files with disorderfs
reprotest=(reprotest "${twice[@]}" faketime disorderfs dpkg-dev)
installed=(
    xvfb dbus-daemon xdotool xclip desktop-file-utils appstream "${test_drivers[@]}"
)
# the score core for WebAssembly, and the page's windows made from the forms
web=(cmake ninja-build emscripten python3)
# Chromium shows the page in the forms' face, as the desktop resolves Arial
webtest=(chromium chromium-driver python3 python3-selenium fonts-liberation "${test_drivers[@]}")
debian_root=(debootstrap)
pyflakes=(python3 python3-pyflakes)
docs=(python3)
# clang-tidy reads the compile commands of the three builds that compile src/, each made for it
clang_tidy=(clang-tidy "${build[@]}" "${win64[@]}" "${web[@]}")
lint=(shellcheck "${pyflakes[@]}" "${docs[@]}" clang-format "${clang_tidy[@]}")

packages=()
for group in "${@:-native}"; do
    case "$group" in
        native) packages+=("${native[@]}") ;;
        win64) packages+=("${win64[@]}") ;;
        wine) packages+=("${wine[@]}") ;;
        msi) packages+=("${msi[@]}") ;;
        twice) packages+=("${twice[@]}") ;;
        reprotest) packages+=("${reprotest[@]}") ;;
        installed) packages+=("${installed[@]}") ;;
        web) packages+=("${web[@]}") ;;
        webtest) packages+=("${webtest[@]}") ;;
        debian-root) packages+=("${debian_root[@]}") ;;
        shellcheck) packages+=(shellcheck) ;;
        pyflakes) packages+=("${pyflakes[@]}") ;;
        docs) packages+=("${docs[@]}") ;;
        clang-format) packages+=(clang-format) ;;
        clang-tidy) packages+=("${clang_tidy[@]}") ;;
        lint) packages+=("${lint[@]}") ;;
        *)
            echo "usage: bash scripts/install-deps.sh [native | win64 | wine | msi | twice" \
                "| reprotest | installed | web | webtest | debian-root | shellcheck | pyflakes" \
                "| docs | clang-format | clang-tidy | lint]..." >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! host_as_root; then
    echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: run this as root, or install sudo, to install them" >&2
    exit 1
fi

echo "== Installing ${#missing[@]} packages and what they need: ${missing[*]}"
host_apt_update
"${as_root[@]}" "${host_apt[@]}" install -y --no-install-recommends "${missing[@]}"
echo "== Installed: ${missing[*]}"
