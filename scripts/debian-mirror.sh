#!/usr/bin/env bash
# Prints the Debian mirror that this machine's apt sources name for its own release, so that what
# we fetch comes from where apt already fetches; deb.debian.org when they name none.
set -euo pipefail
# shellcheck source=scripts/lib/host.sh  # the path is made at run time
source "$(dirname "$0")/lib/host.sh"

codename=$(host_release VERSION_CODENAME)
# apt names the repository of each of its sources' suites, whatever kind of list gave it
# shellcheck disable=SC2016  # $(RELEASE) and $(REPO_URI) are apt's own fields, not the shell's
mirror=$(apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
         awk -v suite="$codename" '$1 == suite && !mirror { mirror = $2 } END { print mirror }')
echo "${mirror:-http://deb.debian.org/debian}"
