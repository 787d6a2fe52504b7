#!/usr/bin/env bash
# Builds the Debian package with debhelper from a copy of the sources, so the tree stays clean:
#   bash scripts/build-package.sh [folder]      (default build/package)
# leaves project1_<version>_<arch>.deb (and its -dbgsym package, .buildinfo and .changes) there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tree.sh

output=$(realpath -m "${1:-build/package}")
version=$(dpkg-parsechangelog --show-field Version)
sources="$output/project1-$version"

rm -rf "$sources"
mkdir -p "$sources"
# everything but builds, git and caches; the package's files are made from what is left
tar --create "${tree_left_out_tar[@]}" . |
    tar --extract --directory "$sources"
rm -f "$output"/project1_"$version"_* "$output"/project1-dbgsym_"$version"_*

cd "$sources"
echo "Building project1 $version in $sources"
dpkg-buildpackage --build=binary --no-sign --jobs-try=auto
cd "$output"
ls -1 "$output"/project1*_"$version"_*.deb
