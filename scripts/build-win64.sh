#!/usr/bin/env bash
# Builds project1.exe for 64-bit Windows: one static program, with a static Qt made from Debian's
# own Qt source package by Debian's MinGW-w64. The first run builds that Qt once, which takes long,
# into the project's cache, in a folder named by a key of everything it was built from; every later
# run reuses it.
# Then, with Wine installed and a display to show it on, the program is started under Wine.
#   --no-run  only builds it
#   --test    builds it and walks it through under Wine, installing Wine and the test tools; the
#             walk installs it by its installer too (scripts/build-msi.sh, or pytest's --installer)
set -euo pipefail
trap 'echo "build-win64.sh: stopped by a failure at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/lib/host.sh
source scripts/lib/action.sh
action_of run --no-run=build --test=test -- "$@"

if [[ $action == test ]]; then
    # msi: the Wine tests make installers of the program too
    bash scripts/install-deps.sh win64 wine msi
else
    bash scripts/install-deps.sh win64
fi

# Debian's version of the Qt installed here, whose host tools the cross build takes; the Qt built
# must be that one
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}

# feature_options: configure's options for the features of scripts/lib/qt-features.txt, for this
# Qt (6.4.2: the lines for all and for 6.4), in the list's order: -no-feature-NAME for each off
# line, -NAME for each on line. A line whose columns it cannot read, or a feature both off and
# kept for one Qt, stops the script.
feature_options() {
    awk -v qt="$(cut -d. -f1-2 <<<"$qt_version")" '
        function fail(why) {
            print "qt-features.txt: line " NR ": " why ": " $0 > "/dev/stderr"; failed = 1; exit 1 }
        /^#/ || NF == 0 { next }
        $1 != "off" && $1 != "on" && $1 != "keep" { fail("the action is neither off, on nor keep") }
        $2 !~ /^[a-z0-9_-]+$/ { fail("no feature name") }
        $3 != "all" && $3 !~ /^[0-9]+\.[0-9]+$/ { fail("the Qt is neither all nor a MAJOR.MINOR") }
        NF > 3 && $4 !~ /^#/ { fail("more than three columns before the #") }
        $3 != "all" && $3 != qt { next }
        $1 == "keep" { kept[$2] = NR }
        $1 != "keep" { made[$2] = NR; line[++count] = ($1 == "off" ? "-no-feature-" : "-") $2 }
        END {
            if (failed) exit 1
            for (feature in kept) if (feature in made) {
                print "qt-features.txt: " feature " is both turned off (line " made[feature] \
                    ") and kept (line " kept[feature] ") for Qt " qt > "/dev/stderr"; exit 1 }
            for (i = 1; i <= count; i++) print line[i]
        }
    ' scripts/lib/qt-features.txt
}
feature_lines=$(feature_options)
[[ -n $feature_lines ]]
mapfile -t features <<<"$feature_lines"

compiler=x86_64-w64-mingw32-g++-posix
compiler_version="$($compiler --version | head -n 1) $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
# No -ltcg: Qt compiles every MinGW object as a big COFF object (-Wa,-mbig-obj), and the LTO plugin
# of Debian's MinGW-w64 (GCC 12 and 14) cannot read those. The archives then index none of the
# bundled libraries' symbols (png_*, pcre2_*) nor WinMain, and the program does not link.
# The key of the Qt's folder is made of this list's text, in its order.
qt_options=(
    -platform win32-g++ -release -static -static-runtime -optimize-size
    -nomake tests -nomake examples
    # Qt 6.4.2's Gui builds its DirectWrite font database only along with Direct2D: no -no-direct2d
    -no-opengl -no-dbus -no-icu -no-glib
    # Qt's own copies of the libraries it needs, and none for images the program never shows
    -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-gif -qt-harfbuzz -qt-freetype
    -qt-doubleconversion
    "${features[@]}"
)
toolchain_text=$(cat "$toolchain")
key=$(printf '%s\n' "$qt_package_version" "$compiler_version" "${qt_options[*]}" "$toolchain_text" |
      sha256sum | cut -c1-12)
qt_prefix=$host_cache/qt-$qt_version-mingw-w64-static-$key
work=$host_cache/work-$key

# fetch_qt_source: fetches Debian's qt6-base source of that version into $work and sets qt_source
# to its folder. A private apt configuration with a deb-src entry on the machine's own Debian
# mirror leaves the machine's apt sources and lists untouched.
fetch_qt_source() {
    local codename mirror apt_dir=$work/apt
    codename=$(host_release VERSION_CODENAME)
    mirror=$(bash scripts/debian-mirror.sh)
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
        >"$apt_dir/sources.list"
    local apt_private=(
        -o Dir::Etc::SourceList="$apt_dir/sources.list"
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists"
        -o Dir::State::status=/var/lib/dpkg/status
        -o Dir::Cache="$apt_dir/cache"
        -o APT::Sandbox::User="$(id -un)"
    )
    echo "== fetching Debian's qt6-base $qt_package_version source from $mirror"
    apt-get "${apt_private[@]}" update -q
    (cd "$work" && apt-get "${apt_private[@]}" source -q "qt6-base=$qt_package_version")
    qt_source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    qt_source_origin="qt6-base $qt_package_version from $mirror"
}

# build_qt: configures the fetched source with the options into $work/build, for Windows with
# Debian's Qt here as the host's, builds and installs it into $qt_prefix, and records how it went
# there; the record's presence is what marks the Qt as built.
build_qt() {
    set -- -qt-host-path /usr "${qt_options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    echo "== configuring Qt (log: $work/configure.log)"
    mkdir -p "$work/build"
    if ! (cd "$work/build" && /usr/bin/time -f '%e %U %S %M' -o "$work/configure.time" \
            "$qt_source/configure" -prefix "$qt_prefix" "$@") >"$work/configure.log" 2>&1; then
        tail -n 40 "$work/configure.log" >&2
        echo "Qt's configure failed; the whole log is $work/configure.log" >&2
        return 1
    fi

    echo "== building Qt (log: $work/build.log)"
    # ninja's [done/total] lines become a line every 5 percent
    if ! (cd "$work/build" && /usr/bin/time -f '%e %U %S %M' -o "$work/build.time" \
            cmake --build . --parallel 2 && cmake --install .) 2>&1 | tee "$work/build.log" |
        awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { percent = int(100 * $2 / $3)
                if (percent >= shown + 5) { shown = percent - percent % 5
                    printf "   Qt build %3d%%  (%s)\n", shown, strftime("%H:%M:%S"); fflush() } }'
    then
        tail -n 40 "$work/build.log" >&2
        echo "Qt's build failed; the whole log is $work/build.log" >&2
        return 1
    fi

    local configure_wall build_wall build_user build_system build_peak_kb
    read -r configure_wall _ _ _ <"$work/configure.time"
    read -r build_wall build_user build_system build_peak_kb <"$work/build.time"
    {
        echo "$qt_source_origin"
        echo "compiler: $compiler_version"
        echo "options: $*"
        echo "configure: ${configure_wall}s"
        echo "build: ${build_wall}s wall, $(( ${build_user%.*} + ${build_system%.*} ))s CPU," \
             "peak $(( build_peak_kb / 1024 )) MB"
        echo "installed size: $(du -sm "$qt_prefix" | cut -f1) MB"
    } >"$qt_prefix/project1-qt-build.txt.part"
    cp "$work/configure.log" "$work/build.log" "$qt_prefix/"
    mv "$qt_prefix/project1-qt-build.txt.part" "$qt_prefix/project1-qt-build.txt"
    rm -rf "$work"
    sed 's/^/   /' "$qt_prefix/project1-qt-build.txt"
}

# The lock of the Qt's folder, so that clones and CI runs that ask for the same Qt build it once.
mkdir -p "$host_cache"
host_lock "$qt_prefix.lock"
if [[ ! -f $qt_prefix/project1-qt-build.txt ]]; then
    echo "== building a static Qt $qt_version for Windows once, into $qt_prefix"
    echo "   (a long build, made once; later runs reuse it)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    # copied, so the Qt in the cache keeps working if this clone moves or changes
    cp "$toolchain" "$qt_prefix/mingw-w64-x86_64.cmake"
    fetch_qt_source
    build_qt
fi
host_unlock

export PROJECT1_QT_WIN64=$qt_prefix
# a build made with another Qt starts afresh
fresh=()
grep -qxF "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" build/win64/CMakeCache.txt 2>/dev/null || fresh=(--fresh)
cmake --preset win64 "${fresh[@]}" >/dev/null
cmake --build --preset win64
program=$source_dir/build/win64/project1.exe
echo "== $program"

case $action in
    test)
        ctest --preset win64
        ;;
    run)
        command -v wine >/dev/null || exit 0
        if [[ -z "${DISPLAY:-}" ]]; then
            echo "No display to start it on under Wine; it is ready to copy to Windows." >&2
            exit 0
        fi
        # a Wine prefix of the program's own
        wine_lines=$(bash scripts/wine-prefix.sh "$host_cache/wineprefix")
        mapfile -t wine_environment <<<"$wine_lines"
        exec env "${wine_environment[@]}" wine "$program"
        ;;
esac
