#!/usr/bin/env bash
# Prints the program's version, which CMakeLists.txt's project() holds for every build and release.
set -euo pipefail
cd "$(dirname "$0")/.."
sed -n 's/^project(project1 VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt
