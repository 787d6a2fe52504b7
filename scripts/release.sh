#!/usr/bin/env bash
# Makes a release of the committed tree into build/release/: the source tarball, the Debian package
# for Debian 12 and for Debian 13 (each built in a pristine root of its release), the Windows
# program and its installer, the web page (the folder a static host serves, as one archive) and
# SHA256SUMS over them. Each is made twice, in other folders, under another locale, time zone and
# umask (the packages also at another time, with another home and PATH, and in another file
# order), and the two must be the same bytes; then each is checked as its user takes it.
#   bash scripts/release.sh
# Needs root (scripts/debian-root.sh) and a tree with no uncommitted change. Every date in the
# files is the last commit's.
set -euo pipefail
trap 'echo "release.sh: stopped by a failure at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/lib/twice.sh
started=$SECONDS

if [[ -n $(git status --porcelain --untracked-files=all) ]]; then
    git status --short >&2
    echo "release.sh: a release is made of committed work only; commit or remove the above" >&2
    exit 1
fi
# diffoscope to show where two builds differ, and the locale the second builds are made in
bash scripts/install-deps.sh twice
version=$(bash scripts/version.sh)
packaged=$(dpkg-parsechangelog --show-field Version)
if [[ $packaged != "$version" ]]; then
    echo "release.sh: CMakeLists.txt says $version, debian/changelog $packaged" >&2
    exit 1
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
echo "== project1 $version: commit $(git rev-parse --short HEAD)," \
    "$(date -u -d "@$SOURCE_DATE_EPOCH" +%FT%TZ)"

output=build/release
work=build/release-work
rm -rf "$output" "$work"
mkdir -p "$output" "$work"

# the second build of a file must be the first one's bytes; diffoscope says where they are not
remade() {
    local what=$1 first=$2 second=$3
    if cmp -s "$first" "$second"; then
        echo "   $what: made twice, the same $(sha256sum <"$first" | cut -c1-16)..."
    else
        echo "release.sh: the two builds of $what differ; diffoscope shows how:" >&2
        diffoscope --text "$work/diffoscope-$what.txt" "$first" "$second" >&2 || true
        exit 1
    fi
}

echo "== the source tarball"
tarball=$(bash scripts/source-tarball.sh "$output")
tarball=${tarball#"$PWD/"}
mkdir -p "$work/checkout"
git archive HEAD | (umask 077 && tar -C "$work/checkout" -xf -)
(cd "$work/checkout" && twice_varied bash scripts/source-tarball.sh ../tarball >/dev/null)
remade "$(basename "$tarball")" "$tarball" "$work/tarball/$(basename "$tarball")"

declare -A debs
for release in bookworm trixie; do
    echo "== the Debian package for $release, built twice in a pristine root of its own"
    built=$work/deb-$release
    bash scripts/debian-root.sh --import "$tarball" --export "$built" "$release" \
        "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH bash scripts/release-deb.sh $tarball $built"
    cp "$built"/project1_*.deb "$output/"
    debs[$release]=$output/$(basename "$built"/project1_*.deb)
done

echo "== each Debian package installed, walked through and removed in a pristine root"
for release in bookworm trixie; do
    bash scripts/debian-root.sh --import "${debs[$release]}" "$release" \
        "bash scripts/check-deb.sh ${debs[$release]}"
done

echo "== the Windows program, built twice from the tarball"
twice_build "$tarball" "$work/win64" bash scripts/build-win64.sh --no-run
win64_first=$twice_first win64_second=$twice_second
exe=$output/project1-$version-win64.exe
cp "$win64_first/build/win64/project1.exe" "$exe"
remade "$(basename "$exe")" "$exe" "$win64_second/build/win64/project1.exe"

echo "== the Windows installer, made twice from the program"
installer=$output/project1-$version-win64.msi
top=$PWD
(cd "$win64_first" && bash scripts/build-msi.sh build/win64/project1.exe "$top/$installer")
(cd "$win64_second" &&
    twice_varied bash scripts/build-msi.sh build/win64/project1.exe ../installer.msi)
remade "$(basename "$installer")" "$installer" "$work/win64/second/installer.msi"

echo "== the Windows program, and its installer installed, walked through under Wine"
# pytest takes the option through CTest; written with =, or pytest reads its value as a test path
(cd "$win64_first" &&
    PYTEST_ADDOPTS="--installer=$top/$installer" bash scripts/build-win64.sh --test)

echo "== the web page, built twice from the tarball"
bash scripts/release-web.sh "$tarball" "$work/web"
page=$output/project1-$version-web.tar.gz
cp "$work/web/first/$(basename "$page")" "$page"
remade "$(basename "$page")" "$page" "$work/web/second/$(basename "$page")"

echo "== the web page unpacked, served and walked through in headless Chromium"
mkdir -p "$work/web-check"
tar -C "$work/web-check" -xzf "$page"
bash scripts/install-deps.sh webtest
/usr/bin/python3 -m pytest -q tests/web --page "$work/web-check/project1-$version-web" \
    --output "$work/web-tests"

(cd "$output" && sha256sum -- *.tar.gz *.deb *.exe *.msi >SHA256SUMS)
echo "== project1 $version in $output, made in $((SECONDS - started)) s:"
cat "$output/SHA256SUMS"
