# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts that make a release's files twice and compare them (release.sh,
# release-deb.sh, release-web.sh): a release script's arguments, the source tarball unpacked, and
# a build made twice from it, the second in another folder, locale, time zone and umask.
twice_scripts=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/..

# twice_arguments ARGUMENT...: sets tarball and output from a release script's TARBALL FOLDER, or
# stops the script with its usage; the files' dates are SOURCE_DATE_EPOCH's, so it must be set.
twice_arguments() {
    [[ $# -eq 2 && -n ${SOURCE_DATE_EPOCH:-} ]] || {
        echo "usage: SOURCE_DATE_EPOCH=SECONDS $0 TARBALL FOLDER" >&2
        exit 2
    }
    # shellcheck disable=SC2034  # for the sourcing script
    tarball=$(realpath "$1")
    # shellcheck disable=SC2034  # for the sourcing script
    output=$(realpath -m "$2")
}

# twice_unpack TARBALL FOLDER: unpacks the source tarball into FOLDER and prints the path of its
# one top folder, project1-VERSION.
twice_unpack() {
    mkdir -p "$2"
    tar -C "$2" -xzf "$1"
    find "$(realpath "$2")" -mindepth 1 -maxdepth 1 -type d -name 'project1-*'
}

# twice_varied COMMAND...: runs COMMAND as a second build runs, under another locale, time zone
# and umask than the first's.
twice_varied() {
    bash "$twice_scripts/install-deps.sh" twice
    (umask 077 && TZ=Asia/Kathmandu LC_ALL=fr_FR.UTF-8 "$@")
}

# twice_build TARBALL WORK COMMAND...: unpacks TARBALL into WORK/first and WORK/second and runs
# COMMAND in each one's top folder, the second as twice_varied runs it; sets twice_first and
# twice_second to the two top folders, for the caller to compare what COMMAND made in each.
twice_build() {
    local tarball=$1 work=$2
    shift 2
    twice_first=$(twice_unpack "$tarball" "$work/first")
    twice_second=$(twice_unpack "$tarball" "$work/second")
    (cd "$twice_first" && "$@")
    (cd "$twice_second" && twice_varied "$@")
}
