#!/usr/bin/env bash
# The web page of a release, made by scripts/release.sh on this machine: the source tarball unpacked
# twice and the page built in each, the second in another folder, locale, time zone and umask, and
# each build's folder (what a static host serves) packed as project1-VERSION-web.tar.gz.
#   SOURCE_DATE_EPOCH=SECONDS bash scripts/release-web.sh TARBALL FOLDER
# Leaves FOLDER/first/ and FOLDER/second/ each with its archive, for release.sh to compare.
set -euo pipefail

[[ $# -eq 2 && -n ${SOURCE_DATE_EPOCH:-} ]] || {
    echo "usage: SOURCE_DATE_EPOCH=SECONDS $0 TARBALL FOLDER" >&2
    exit 2
}
tarball=$(realpath "$1")
output=$(realpath -m "$2")
scripts=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/lib/archive.sh  # the path is made at run time
source "$scripts/lib/archive.sh"
work=$(mktemp -d /tmp/release-web.XXXXXX)

# the second build's locale
bash "$scripts/install-deps.sh" reprotest
rm -rf "$output"
for build in first second; do
    mkdir -p "$work/$build" "$output/$build"
    tar -C "$work/$build" -xzf "$tarball"
done
sources=$(find "$work/first" -mindepth 1 -maxdepth 1 -type d -name 'project1-*')
name=$(basename "$sources")

(cd "$work/first/$name" && bash scripts/build-web.sh)
(umask 077 && cd "$work/second/$name" && TZ=Asia/Kathmandu LC_ALL=fr_FR.UTF-8 \
    bash scripts/build-web.sh)
for build in first second; do
    archive_tar_gz "$work/$build/$name/build/web" "$name-web" "$output/$build/$name-web.tar.gz"
done
ls -l "$output"/*/
