#!/usr/bin/env bash
# Builds the program's web page into build/web/: index.html, its stylesheet and script, and the
# score core compiled to WebAssembly with Debian's own emscripten (project1-core.js and .wasm),
# a folder that any static host serves. The same on Debian 12 and 13, with no root of its own.
#   --test   builds it and walks it through in headless Chromium, installing what that needs
set -euo pipefail
trap 'echo "build-web.sh: stopped by a failure at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/lib/action.sh
action_of build --test=test -- "$@"

bash scripts/install-deps.sh web
# Debian's emscripten runs its JavaScript tools on Debian's node, whose modules live here
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
rm -rf build/web
cmake --install build/web-cmake --prefix build/web >/dev/null
echo "== $PWD/build/web/index.html"

if [[ $action == test ]]; then
    bash scripts/install-deps.sh webtest
    /usr/bin/python3 -m pytest -v tests/web --page build/web --output build/web-tests
fi
