#!/usr/bin/env bash
# Writes the source of this tree as FOLDER/project1-VERSION.tar.gz, the same bytes wherever and by
# whomever it is made: members sorted by name, owned by root, dated SOURCE_DATE_EPOCH, with the
# modes git keeps (rw-r--r-- or rwxr-xr-x) whatever the umask of the checkout.
#   SOURCE_DATE_EPOCH=SECONDS bash scripts/source-tarball.sh FOLDER
# Prints the tarball's path. Needs no git: it takes the tree as it is, without builds and caches.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tree.sh
# shellcheck source=scripts/lib/archive.sh  # the path is made at run time
source scripts/lib/archive.sh

[[ $# -eq 1 && -n ${SOURCE_DATE_EPOCH:-} ]] || {
    echo "usage: SOURCE_DATE_EPOCH=SECONDS $0 FOLDER" >&2
    exit 2
}
version=$(bash scripts/version.sh)
mkdir -p "$1"
tarball=$(realpath "$1")/project1-$version.tar.gz

archive_tar_gz . "project1-$version" "$tarball" "${tree_left_out_tar[@]}"
echo "$tarball"
