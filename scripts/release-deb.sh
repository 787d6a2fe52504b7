#!/usr/bin/env bash
# The Debian package of a release, made by scripts/release.sh in a pristine root of the Debian
# release it is for (scripts/debian-root.sh): the source tarball unpacked, its version marked with
# the release (VERSION~deb12), and the package built twice by reprotest under different build
# folders, locales, time zones, umasks, clocks and file orders; the two must be identical.
# reprotest makes the two builds, not twice_build: it varies far more between them than that does.
#   SOURCE_DATE_EPOCH=SECONDS bash scripts/release-deb.sh TARBALL FOLDER
# Leaves project1_VERSION~debNN_ARCH.deb in FOLDER, and diffoscope's report there if they differ.
set -euo pipefail
scripts=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/lib/host.sh  # the path is made at run time
source "$scripts/lib/host.sh"
# shellcheck source=scripts/lib/twice.sh  # the path is made at run time
source "$scripts/lib/twice.sh"
twice_arguments "$@"
release=$(host_release VERSION_ID)
work=$(mktemp -d /tmp/release-deb.XXXXXX)

bash "$scripts/install-deps.sh" reprotest
sources=$(twice_unpack "$tarball" "$work")
cd "$sources"

# A tilde sorts before the plain version, so one upstream version built for each release upgrades
# from Debian 12's to 13's, and a later plain upload replaces both.
upstream=$(dpkg-parsechangelog --show-field Version)
version=$upstream~deb$release
maintainer=$(dpkg-parsechangelog --show-field Maintainer)
{
    echo "project1 ($version) $(host_release VERSION_CODENAME); urgency=medium"
    echo
    echo "  * Built for Debian $release."
    echo
    echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
    echo
    cat debian/changelog
} >debian/changelog.new
mv debian/changelog.new debian/changelog

echo "== installing the build dependencies of project1 $version"
"${host_apt[@]}" build-dep -y -q ./

echo "== building project1 $version twice under reprotest"
rm -rf "$output"
mkdir -p "$output"
store=$work/store
status=0
# Not varied: the user, as reprotest reaches another one with `sudo -h localhost`, which Debian
# 12's sudo refuses; the host and domain names, which need sudo as well.
reprotest --verbosity 1 --store-dir "$store" --vary=-user_group,-domain_host \
    --diffoscope-arg="--text=$output/diffoscope.txt" \
    --build-command 'dpkg-buildpackage --no-sign --build=binary' \
    . '../project1_*.deb' || status=$?
if [[ $status -ne 0 ]]; then
    echo "release-deb.sh: the two builds of $version differ; see $output/diffoscope.txt" >&2
    exit "$status"
fi
cp "$store/control/"project1_*.deb "$output/"
ls -l "$output"
