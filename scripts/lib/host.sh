# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts for what they do alike on this machine: where the project keeps what it
# makes once, the lock that makes one run wait for another, the Debian release, apt, and root.

# host_lock FILE: takes the lock of FILE on descriptor 9, waiting while another run holds it.
host_lock() {
    exec 9>"$1"
    flock 9
}

host_unlock() {
    flock -u 9
    exec 9>&-
}

# what is made once and kept for every clone and run: static Qts, Debian roots, a Wine prefix;
# an unset, empty or relative XDG_CACHE_HOME is ignored, as the XDG base directory rules ask
host_cache=$HOME/.cache/project1
# shellcheck disable=SC2034  # for the sourcing script
[[ ${XDG_CACHE_HOME:-} != /* ]] || host_cache=$XDG_CACHE_HOME/project1

# host_release FIELD: a field of this machine's /etc/os-release, e.g. VERSION_CODENAME (bookworm).
host_release() {
    (. /etc/os-release && echo "${!1}")
}

# apt-get asking nothing, and waiting up to ten minutes for another apt, such as an unattended
# upgrade, to let go of dpkg's lock
host_apt_wait=600
host_apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$host_apt_wait")

# host_apt_update: apt-get update as root (after host_as_root), waiting as long for another apt to
# let go of the package lists' lock, which DPkg::Lock::Timeout does not cover: apt takes it with
# fcntl, which flock cannot wait on, so the update is tried again while the lock is what fails it.
host_apt_update() {
    local errors deadline=$((SECONDS + host_apt_wait))
    errors=$(mktemp)
    # apt's own English, to tell its lock from its other failures
    until "${as_root[@]}" env LC_ALL=C "${host_apt[@]}" update 2>"$errors"; do
        cat "$errors" >&2
        if ! grep -q 'Could not get lock /var/lib/apt/lists/lock' "$errors" ||
            ((SECONDS >= deadline)); then
            rm -f "$errors"
            return 1
        fi
        echo "== waiting for another apt to let go of the package lists" >&2
        sleep 5
    done
    cat "$errors" >&2
    rm -f "$errors"
}

# host_as_root: sets as_root to what runs a command as root, nothing for root and sudo for a user
# who has it; fails where neither is at hand.
host_as_root() {
    as_root=()
    [[ $(id -u) -ne 0 ]] || return 0
    command -v sudo >/dev/null || return 1
    # shellcheck disable=SC2034  # for the sourcing script
    as_root=(sudo)
}
