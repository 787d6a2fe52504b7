#!/usr/bin/env bash
# A release's Debian package taken as its user takes it, in a pristine root of its Debian release
# (scripts/debian-root.sh, as scripts/release.sh does): installed with apt, which brings what it
# needs; the installed program walked through its three windows on Xvfb; its menu entry, icons and
# AppStream data valid where a desktop looks for them; and `apt remove` leaving nothing behind.
#   bash scripts/check-deb.sh DEB
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/host.sh

[[ $# -eq 1 && -f $1 ]] || { echo "usage: $0 DEB" >&2; exit 2; }
deb=$(realpath "$1")
apt=("${host_apt[@]}" -y -q)

# every file and folder outside the package managers' own records, caches and logs
snapshot() {
    find / -xdev \( -path /root -o -path /tmp -o -path /run -o -path /var/lib/dpkg \
        -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \) -prune \
        -o -printf '%y %m %s %p\n' | LC_ALL=C sort
}

bash scripts/install-deps.sh installed
# what the package needs first, so that what install and remove change is the package's own
echo "== installing what $(basename "$deb") depends on"
"${apt[@]}" satisfy "$(dpkg-deb --field "$deb" Depends)"
snapshot >/tmp/before-install

echo "== apt install $(basename "$deb")"
"${apt[@]}" install "$deb"
echo "== the installed program, its desktop entry, icons and AppStream data"
version=$(dpkg-deb --field "$deb" Version)
/usr/bin/python3 -m pytest -v -p no:cacheprovider tests/install/test_install_tree.py \
    --installed project1 --program-version "${version%%~*}"
/usr/bin/python3 -m pytest -v -p no:cacheprovider tests/e2e/test_drive_program.py \
    -k 'walks_through_all_three_windows and bare' --program /usr/bin/project1

echo "== apt remove project1"
"${apt[@]}" remove project1
snapshot >/tmp/after-remove
left=$(dpkg-query --show --showformat='${db:Status-Abbrev}' project1 2>/dev/null || true)
if [[ -n ${left// /} && $left != un* ]]; then
    echo "check-deb.sh: after apt remove, dpkg still knows project1 as '$left'" >&2
    exit 1
fi
if ! diff -u /tmp/before-install /tmp/after-remove; then
    echo "check-deb.sh: apt install and remove of project1 changed the files above" >&2
    exit 1
fi
echo "== $(basename "$deb"): installed, walked through, removed without a trace"
