#!/usr/bin/env bash
# Builds the program for web browsers into build/web/: a static page (index.html, the program's .js
# and .wasm, Qt's loader) that any static host serves. Qt for WebAssembly is built once, static and
# single-threaded, from Debian 13's own qt6-base source with Debian 13's emscripten, into the
# project's cache beside the Windows Qt. Debian 12's emscripten is too old for any Qt 6, so there
# the build runs in a pristine Debian 13 root (scripts/debian-root.sh) and build/web is copied out.
#   --test   builds it and walks it through in headless Chromium, installing what that needs
# shellcheck source=scripts/lib/qt-build.sh
source "$(dirname "$0")/lib/qt-build.sh"
qt_action build --test=test -- "$@"

build_here() {
    bash scripts/install-deps.sh web

    # the Qt for the web must be the version whose host tools Debian installed here
    local qt_package_version qt_version emscripten_version key qt_prefix
    qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    qt_version=${qt_package_version%%+*}
    emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
    local qt_options=(
        -platform wasm-emscripten -release -static -optimize-size -no-feature-thread
        -nomake tests -nomake examples
        -no-dbus -no-glib
        -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-gif -qt-harfbuzz -qt-freetype
        -qt-doubleconversion
        -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
        -no-feature-xml -no-feature-testlib
    )
    key=$(printf '%s\n' "$qt_package_version" "emscripten $emscripten_version" "${qt_options[*]}" |
          sha256sum | cut -c1-12)
    qt_prefix=$qt_cache/qt-$qt_version-wasm-static-$key

    qt_lock "$qt_prefix"
    if ! qt_is_built "$qt_prefix"; then
        local work=$qt_cache/work-$key
        echo "== building a static Qt $qt_version for WebAssembly once, into $qt_prefix"
        echo "   (about an hour on two idle cores; later runs reuse it)"
        rm -rf "$work" "$qt_prefix"
        mkdir -p "$work" "$qt_prefix"
        make_emsdk "$qt_prefix/emsdk"
        qt_fetch_source "$work" "$qt_package_version"
        EMSDK=$qt_prefix/emsdk qt_configure_and_build "$work" "$qt_prefix" \
            "emscripten $emscripten_version" -qt-host-path /usr "${qt_options[@]}" \
            -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    fi
    qt_unlock

    export PROJECT1_QT_WEB=$qt_prefix EMSDK=$qt_prefix/emsdk
    # a build made with another Qt starts afresh
    local fresh=()
    grep -qxF "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" build/web-cmake/CMakeCache.txt 2>/dev/null ||
        fresh=(--fresh)
    cmake --preset web "${fresh[@]}" >/dev/null
    cmake --build --preset web
    rm -rf build/web
    cmake --install build/web-cmake --prefix build/web >/dev/null
    echo "== $source_dir/build/web/index.html"
}

# Qt finds emscripten through an emsdk's layout: its config names the emscripten folder, which
# here is Debian's.
make_emsdk() {
    mkdir -p "$1/upstream"
    ln -sfn /usr/share/emscripten "$1/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$1/.emscripten"
}

if [[ $(. /etc/os-release && echo "$VERSION_CODENAME") == bookworm ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" bash scripts/debian-root.sh --cache --export build/web trixie \
        'bash scripts/build-web.sh'
    [[ $(id -u) -eq 0 ]] || sudo chown -R "$(id -u):$(id -g)" build/web
else
    build_here
fi

if [[ $action == test ]]; then
    bash scripts/install-deps.sh webtest
    /usr/bin/python3 -m pytest -v tests/web --page build/web --output build/web-tests
fi
