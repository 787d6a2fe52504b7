#!/usr/bin/env bash
# The web page of a release, made by scripts/release.sh on this machine: the source tarball unpacked
# twice and the page built in each, the second in another folder, locale, time zone and umask, and
# each build's folder (what a static host serves) packed as project1-VERSION-web.tar.gz.
#   SOURCE_DATE_EPOCH=SECONDS bash scripts/release-web.sh TARBALL FOLDER
# Leaves FOLDER/first/ and FOLDER/second/ each with its archive, for release.sh to compare.
set -euo pipefail
scripts=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/lib/twice.sh  # the path is made at run time
source "$scripts/lib/twice.sh"
# shellcheck source=scripts/lib/archive.sh  # the path is made at run time
source "$scripts/lib/archive.sh"
twice_arguments "$@"
work=$(mktemp -d /tmp/release-web.XXXXXX)

twice_build "$tarball" "$work" bash scripts/build-web.sh
rm -rf "$output"
name=$(basename "$twice_first")
for build in first second; do
    mkdir -p "$output/$build"
    archive_tar_gz "$work/$build/$name/build/web" "$name-web" "$output/$build/$name-web.tar.gz"
done
ls -l "$output"/*/
