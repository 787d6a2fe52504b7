# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts whose few options each choose what the script does (run.sh, build-web.sh,
# build-win64.sh).

# action_of DEFAULT OPTION=ACTION... -- ARGUMENT...: sets action to the ACTION of the script's
# option among the ARGUMENTs (the last one's, where several are given), or to DEFAULT without one;
# any other argument stops the script with its usage.
action_of() {
    action=$1
    shift
    local -A actions=()
    local options='' argument
    while [[ $1 != -- ]]; do
        actions[${1%%=*}]=${1#*=}
        options+="${options:+ | }${1%%=*}"
        shift
    done
    shift
    for argument in "$@"; do
        if [[ -z ${actions[$argument]:-} ]]; then
            echo "usage: bash $0 [$options]" >&2
            exit 2
        fi
        # shellcheck disable=SC2034  # for the sourcing script
        action=${actions[$argument]}
    done
}
