#!/usr/bin/env bash
# Runs the linters, then builds everything and runs every test: an optimised build with warnings
# as errors (which also builds and checks the Debian package), a short fuzz run of the score core,
# then the whole suite again under AddressSanitizer and UBSan; last, the program built for web
# browsers and walked through in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh native lint

# the linters, clang-format and clang-tidy among them, over the builds they make for that
bash scripts/lint.sh

# each a workflow of CMakePresets.json: configure, build and test
for preset in ci fuzz asan; do
    echo "== $preset"
    cmake --workflow --preset "$preset"
done

# the same program in a web page, built for WebAssembly and walked through in headless Chromium
echo "== web"
bash scripts/build-web.sh --test
