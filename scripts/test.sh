#!/usr/bin/env bash
# Builds everything and runs every test: an optimised build with warnings as errors (which also
# builds and checks the Debian package), a short fuzz run of the score core, then the whole suite
# again under AddressSanitizer and UBSan; last, the program built for web browsers and walked
# through in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tree.sh

bash scripts/install-deps.sh native lint

echo "== clang-format"
# the files are found without git, so a tree unpacked from an archive is checked the same
find . "${tree_left_out_find[@]}" -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
# the linters, clang-tidy over the ci preset's build, which it makes for that
bash scripts/lint.sh

# each a workflow of CMakePresets.json: configure, build and test
for preset in ci fuzz asan; do
    echo "== $preset"
    cmake --workflow --preset "$preset"
done

# the same program in a web page, built for WebAssembly and walked through in headless Chromium
echo "== web"
bash scripts/build-web.sh --test
