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

    local qt_package_version qt_version emscripten_version key qt_prefix
    qt_host_version
    qt_features_off web
    emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
    # No -ltcg: Debian 13's wasm-ld 19 links a link-time-optimised Qt with "function signature
    # mismatch" warnings for virtual functions that return a class (QPlatformScreen::modes() and
    # others), and the program then stops at start with "null function".
    local qt_options=(
        -platform wasm-emscripten -release -static -optimize-size -no-feature-thread
        "${qt_no_samples[@]}"
        -no-dbus -no-glib
        "${qt_libraries_and_modules[@]}"
        "${qt_features_off[@]}"
    )
    key=$(printf '%s\n' "$qt_package_version" "emscripten $emscripten_version" "${qt_options[*]}" |
          sha256sum | cut -c1-12)
    qt_prefix=$host_cache/qt-$qt_version-wasm-static-$key

    qt_lock "$qt_prefix"
    if ! qt_is_built "$qt_prefix"; then
        local work=$host_cache/work-$key
        echo "== building a static Qt $qt_version for WebAssembly once, into $qt_prefix"
        echo "   (a long build, made once; later runs reuse it)"
        rm -rf "$work" "$qt_prefix"
        mkdir -p "$work" "$qt_prefix"
        make_emsdk "$qt_prefix/emsdk"
        qt_fetch_source "$work" "$qt_package_version"
        EMSDK=$qt_prefix/emsdk qt_configure_and_build "$work" "$qt_prefix" \
            "emscripten $emscripten_version" \
            /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake "${qt_options[@]}"
    fi
    host_unlock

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

if [[ $(host_release VERSION_CODENAME) == bookworm ]]; then
    host_as_root || {
        echo "build-web.sh: here it is built in a Debian 13 root, which needs root or sudo" >&2
        exit 1
    }
    "${as_root[@]}" bash scripts/debian-root.sh --cache --export build/web trixie \
        'bash scripts/build-web.sh'
    [[ ${#as_root[@]} -eq 0 ]] || "${as_root[@]}" chown -R "$(id -u):$(id -g)" build/web
else
    build_here
fi

if [[ $action == test ]]; then
    bash scripts/install-deps.sh webtest
    /usr/bin/python3 -m pytest -v tests/web --page build/web --output build/web-tests
fi
