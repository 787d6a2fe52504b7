#!/usr/bin/env bash
# Builds project1.exe for 64-bit Windows: one static program, with a static Qt made from Debian's
# own Qt source package by Debian's MinGW-w64. The first run builds that Qt once, which takes long,
# into a cache folder outside the clone; every later run reuses it.
# Then, with Wine installed and a display to show it on, the program is started under Wine.
#   --no-run  only builds it
#   --test    builds it and walks it through under Wine, installing Wine and the test tools; the
#             walk installs it by its installer too (scripts/build-msi.sh, or pytest's --installer)
# shellcheck source=scripts/lib/qt-build.sh  # the path is made at run time
source "$(dirname "$0")/lib/qt-build.sh"
qt_action run --no-run=build --test=test -- "$@"

if [[ $action == test ]]; then
    # msi: the Wine tests make installers of the program too
    bash scripts/install-deps.sh win64 wine msi
else
    bash scripts/install-deps.sh win64
fi

qt_host_version
qt_feature_options "$qt_version"
compiler=x86_64-w64-mingw32-g++-posix
compiler_version="$($compiler --version | head -n 1) $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
# No -ltcg: Qt compiles every MinGW object as a big COFF object (-Wa,-mbig-obj), and the LTO plugin
# of Debian's MinGW-w64 (GCC 12 and 14) cannot read those. The archives then index none of the
# bundled libraries' symbols (png_*, pcre2_*) nor WinMain, and the program does not link.
qt_options=(
    -platform win32-g++ -release -static -static-runtime -optimize-size
    "${qt_no_samples[@]}"
    # Qt 6.4.2's Gui builds its DirectWrite font database only along with Direct2D: no -no-direct2d
    -no-opengl -no-dbus -no-icu -no-glib
    "${qt_libraries[@]}"
    "${qt_feature_options[@]}"
)
toolchain_text=$(cat "$toolchain")
key=$(printf '%s\n' "$qt_package_version" "$compiler_version" "${qt_options[*]}" "$toolchain_text" |
      sha256sum | cut -c1-12)

qt_prefix=$host_cache/qt-$qt_version-mingw-w64-static-$key
qt_lock "$qt_prefix"
if ! qt_is_built "$qt_prefix"; then
    work=$host_cache/work-$key
    echo "== building a static Qt $qt_version for Windows once, into $qt_prefix"
    echo "   (a long build, made once; later runs reuse it)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work" "$qt_prefix"
    # copied, so the Qt in the cache keeps working if this clone moves or changes
    cp "$toolchain" "$qt_prefix/mingw-w64-x86_64.cmake"
    qt_fetch_source "$work" "$qt_package_version"
    qt_configure_and_build "$work" "$qt_prefix" "$compiler_version" \
        "$qt_prefix/mingw-w64-x86_64.cmake" "${qt_options[@]}"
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
