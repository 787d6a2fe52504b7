#!/usr/bin/env bash
# Packs the Windows program into its installer: an .msi built by Debian's msitools (wixl) from
# src/resources/project1.wxs, which installs the program for the current user with a Start menu
# entry and an uninstall. The same program, version and SOURCE_DATE_EPOCH give the same bytes.
#   bash scripts/build-msi.sh PROGRAM.exe INSTALLER.msi [VERSION]
# VERSION is the project's (scripts/version.sh) unless given; SOURCE_DATE_EPOCH is the last
# commit's time unless set. The product code comes from the version, the package code from the
# version, that time and the program, so no two different installers share one.
set -euo pipefail

[[ $# -eq 2 || $# -eq 3 ]] || {
    echo "usage: $0 PROGRAM.exe INSTALLER.msi [VERSION]" >&2
    exit 2
}
program=$(realpath "$1")
installer=$(realpath -m "$2")
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh msi
version=${3:-$(bash scripts/version.sh)}
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

# the namespace of the installer's codes, made once: uuid5 of it and a text is the same everywhere
uuid_of() {
    python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])))' \
        CD6741C4-116B-4FC1-A37D-49C3ACCBA530 "$1" | tr a-f A-F
}
product_code=$(uuid_of "product $version")
package_code=$(uuid_of "package $version $epoch $(sha256sum <"$program" | cut -d' ' -f1)")

# wixl finds sources by relative names only, and packs each file with its time into the cabinet
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$program" "$staging/project1.exe"
cp src/resources/icons/project1.ico "$staging/project1.ico"
chmod 0644 "$staging"/*
touch -d "@$epoch" "$staging"/*

# msitools 0.101 ignores SOURCE_DATE_EPOCH: it dates the summary by the clock, which faketime holds
# at the commit's time, and gives the package a random code, which msibuild then sets
clock=(env TZ=UTC LC_ALL=C.UTF-8 faketime -f "$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')")
(cd "$staging" && "${clock[@]}" wixl --arch x64 --define "Version=$version" \
    --define "ProductCode=$product_code" --define Program=project1.exe --define Icon=project1.ico \
    --output project1.msi "$OLDPWD/src/resources/project1.wxs")
"${clock[@]}" msibuild "$staging/project1.msi" \
    -s "project1 installer" project1 "x64;1033" "{$package_code}"
mv "$staging/project1.msi" "$installer"
