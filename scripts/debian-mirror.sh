#!/usr/bin/env bash
# Prints the Debian mirror that this machine's apt sources name for its own release, so that what
# we fetch comes from where apt already fetches; deb.debian.org when they name none.
set -euo pipefail

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
# Only the source lists this machine has: a fresh one may have sources.list alone.
source_lists=()
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list; do
    [[ -f "$file" ]] && source_lists+=("$file")
done
mirror=
if [[ ${#source_lists[@]} -gt 0 ]]; then
    mirror=$(awk -v suite="$codename" '
        /^[[:space:]]*$/ { if (uris != "" && suites ~ "(^| )" suite "( |$)") { print uris; exit }
                           uris = ""; suites = "" }
        /^URIs:/ { uris = $2 }
        /^Suites:/ { $1 = ""; suites = $0 " " }
        /^deb[[:space:]]/ && $0 ~ "[[:space:]]" suite "([[:space:]]|$)" {
            for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }
        END { if (uris != "" && suites ~ "(^| )" suite "( |$)") print uris }
    ' "${source_lists[@]}" | { grep -v -- '-security' || true; } | head -n 1)
fi
echo "${mirror:-http://deb.debian.org/debian}"
