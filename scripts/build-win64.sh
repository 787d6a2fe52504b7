#!/usr/bin/env bash
# Builds project1.exe for 64-bit Windows: one static program, with a static Qt made from Debian's
# own Qt source package by Debian's MinGW-w64. That Qt is built once (about 30 minutes on two
# cores) into a cache folder outside the clone and reused by every later run.
# Then, with Wine installed and a display to show it on, the program is started under Wine.
#   --no-run  only builds it
#   --test    builds it and walks it through under Wine, installing Wine and the test tools
set -euo pipefail
trap 'echo "build-win64.sh: stopped by a failure at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
source_dir=$PWD

action=run
for argument in "$@"; do
    case "$argument" in
        --no-run) action=build ;;
        --test) action=test ;;
        *) echo "usage: $0 [--no-run | --test]" >&2; exit 2 ;;
    esac
done

if [[ $action == test ]]; then
    bash scripts/install-deps.sh win64 wine
else
    bash scripts/install-deps.sh win64
fi

# The cross-built Qt's version must be the one whose tools Debian installed here.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}
compiler=x86_64-w64-mingw32-g++-posix
compiler_version="$($compiler --version | head -n 1) $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
qt_options=(
    -platform win32-g++ -release -static -static-runtime -optimize-size
    -nomake tests -nomake examples
    # Qt 6.4.2's Gui builds its DirectWrite font database only along with Direct2D: no -no-direct2d
    -no-opengl -no-dbus -no-icu -no-glib
    -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-gif -qt-harfbuzz -qt-freetype
    -qt-doubleconversion
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml
    # Debian's source leaves out the tablet header that MinGW lacks
    -no-feature-tabletevent
)
toolchain_text=$(cat "$toolchain")
key=$(printf '%s\n' "$qt_package_version" "$compiler_version" "${qt_options[*]}" "$toolchain_text" |
      sha256sum | cut -c1-12)

cache=${XDG_CACHE_HOME:-$HOME/.cache}/project1
qt_prefix=$cache/qt-$qt_version-mingw-w64-static-$key
mkdir -p "$cache"
# one build of Qt at a time, however many clones or CI runs ask for it
exec 9>"$cache/.lock"
flock 9

if [[ ! -f "$qt_prefix/project1-qt-build.txt" ]]; then
    work=$cache/work-$key
    echo "== building a static Qt $qt_version for Windows once, into $qt_prefix"
    echo "   (about 30 minutes on two idle cores; later runs reuse it)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    # copied, so the Qt in the cache keeps working if this clone moves or changes
    cp "$toolchain" "$qt_prefix/mingw-w64-x86_64.cmake"

    # A private apt configuration with a deb-src entry on the machine's own Debian mirror, so the
    # machine's apt sources and lists stay untouched.
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(bash scripts/debian-mirror.sh)
    apt_dir=$work/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
        >"$apt_dir/sources.list"
    apt_private=(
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

    echo "== configuring Qt (log: $work/configure.log)"
    mkdir -p "$work/build"
    if ! (cd "$work/build" && /usr/bin/time -f '%e %U %S %M' -o "$work/configure.time" \
            "$qt_source/configure" -prefix "$qt_prefix" -qt-host-path /usr "${qt_options[@]}" \
            -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/mingw-w64-x86_64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1
    then
        tail -n 40 "$work/configure.log" >&2
        echo "Qt's configure failed; the whole log is $work/configure.log" >&2
        exit 1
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
        exit 1
    fi

    read -r configure_wall _ _ _ <"$work/configure.time"
    read -r build_wall build_user build_system build_peak_kb <"$work/build.time"
    {
        echo "qt6-base $qt_package_version from $mirror"
        echo "compiler: $compiler_version"
        echo "options: ${qt_options[*]}"
        echo "configure: ${configure_wall}s"
        echo "build: ${build_wall}s wall, $(( ${build_user%.*} + ${build_system%.*} ))s CPU," \
             "peak $(( build_peak_kb / 1024 )) MB"
        echo "installed size: $(du -sm "$qt_prefix" | cut -f1) MB"
    } >"$qt_prefix/project1-qt-build.txt.part"
    cp "$work/configure.log" "$work/build.log" "$qt_prefix/"
    mv "$qt_prefix/project1-qt-build.txt.part" "$qt_prefix/project1-qt-build.txt"
    rm -rf "$work"
    sed 's/^/   /' "$qt_prefix/project1-qt-build.txt"
fi
flock -u 9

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
        # A Wine prefix of the program's own, with Wine's stand-in for Arial, which Wine lacks;
        # the user's prefix is left as it is.
        export WINEPREFIX=$cache/wineprefix WINEDEBUG=${WINEDEBUG:--all}
        if [[ ! -d "$WINEPREFIX" ]]; then
            echo "== making a Wine prefix in $WINEPREFIX"
            WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d" wine reg add \
                'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' \
                /f >/dev/null
        fi
        # Qt's FreeType font engine draws every glyph under Wine; its GDI one drops some
        WINEQT_QPA_PLATFORM=windows:fontengine=freetype exec wine "$program"
        ;;
esac
