# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts whose few options each choose what the script does (run.sh, build-web.sh,
# build-win64.sh).

# action_of DEFAULT OPTION=ACTION... -- ARGUMENT...: sets action to the ACTION of the one option
# among the ARGUMENTs, or to DEFAULT without one; any other argument, or a second one, stops the
# script with its usage.
action_of() {
    # shellcheck disable=SC2034  # for the sourcing script
    action=$1
    shift
    local -A actions=()
    local options=''
    while [[ $1 != -- ]]; do
        actions[${1%%=*}]=${1#*=}
        options+="${options:+ | }${1%%=*}"
        shift
    done
    shift
    if [[ $# -gt 1 || ( $# -eq 1 && ( -z $1 || -z ${actions[$1]:-} ) ) ]]; then
        echo "usage: bash $0 [$options]" >&2
        exit 2
    fi
    # shellcheck disable=SC2034  # for the sourcing script
    [[ $# -eq 0 ]] || action=${actions[$1]}
}
