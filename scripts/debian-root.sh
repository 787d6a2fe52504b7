#!/usr/bin/env bash
# Runs a command in a copy of this tree inside a pristine Debian root of the given release, as a
# new user's bare root shell would: `bash scripts/debian-root.sh trixie 'bash scripts/test.sh'`.
# The root is made once by debootstrap (minbase, with ca-certificates and git) and kept as a base
# in $XDG_CACHE_HOME/project1/debian-roots/RELEASE; each run starts from it afresh through an
# overlay that is thrown away afterwards, so nothing of one run reaches the next.
#   --keep         leaves the run's changes (the overlay's upper folder) for a look afterwards
#   --cache        lends the run this machine's $XDG_CACHE_HOME/project1 (as /root/.cache/project1),
#                  so a Qt built once for another platform is built once for every run
#   --export PATH  after the command, copies the tree's PATH (a file or folder, relative to the
#                  project) out of the root into the same PATH here; may be given more than once
#   --import PATH  before the command, copies PATH here into the same PATH of the root's tree, even
#                  from a build folder, which the copy leaves out; may be given more than once
# Needs root: debootstrap, mount and chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/lib/tree.sh
source scripts/lib/host.sh

keep=false
lend_cache=false
exports=()
imports=()
usage() {
    echo "usage: $0 [--keep] [--cache] [--import PATH]... [--export PATH]... RELEASE COMMAND" >&2
    echo "       (e.g. $0 trixie 'bash scripts/test.sh')" >&2
    exit 2
}
while [[ ${1:-} == --* ]]; do
    case "$1" in
        --keep) keep=true ;;
        --cache) lend_cache=true ;;
        --export)
            [[ $# -ge 2 && $2 != /* && $2 != *..* ]] || usage
            exports+=("$2")
            shift
            ;;
        --import)
            [[ $# -ge 2 && $2 != /* && $2 != *..* && -e $2 ]] || usage
            imports+=("$2")
            shift
            ;;
        *) usage ;;
    esac
    shift
done
[[ $# -eq 2 ]] || usage
release=$1
command=$2
if [[ $(id -u) -ne 0 ]]; then
    echo "debian-root.sh: making and entering a root needs root" >&2
    exit 1
fi

roots=$host_cache/debian-roots
base=$roots/$release
mkdir -p "$roots"
started=$SECONDS

# one debootstrap at a time, however many runs ask for the same base
host_lock "$roots/.lock-$release"
if [[ ! -f "$base/.project1-base" ]]; then
    bash scripts/install-deps.sh debian-root
    mirror=$(bash scripts/debian-mirror.sh)
    echo "== making a Debian $release root once, into $base (from $mirror)"
    rm -rf "$base" "$base.part"
    debootstrap --variant=minbase --include=ca-certificates,git "$release" "$base.part" \
        "$mirror" >"$roots/debootstrap-$release.log" 2>&1 || {
        tail -n 20 "$roots/debootstrap-$release.log" >&2
        echo "debootstrap failed; the whole log is $roots/debootstrap-$release.log" >&2
        exit 1
    }
    date -u +%FT%TZ >"$base.part/.project1-base"
    mv "$base.part" "$base"
    echo "   made in $((SECONDS - started)) s"
fi
host_unlock

run=$(mktemp -d "$roots/run-$release.XXXXXX")
root=$run/root
mounted=()
# shellcheck disable=SC2317  # run by the EXIT trap below, which shellcheck 0.9 does not follow
cleanup() {
    local status=$?
    # whatever the command left running inside (a display, a bus) would keep the mounts busy
    local proc left
    for proc in /proc/[0-9]*; do
        if [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]]; then
            kill -9 "${proc#/proc/}" 2>/dev/null || true
        fi
    done
    for _ in {1..50}; do
        left=false
        for proc in /proc/[0-9]*; do
            [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && left=true && break
        done
        if ! $left; then break; fi
        sleep 0.1
    done
    local index
    for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
        umount -R "${mounted[index]}" || umount -R -l "${mounted[index]}" || status=1
    done
    if $keep; then
        echo "== the run's changes are kept in $run/upper" >&2
    else
        rm -rf "$run"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$run/upper" "$run/work" "$root"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
mounted+=("$root")
mount -t proc proc "$root/proc"
mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys"
mounted+=("$root/sys")
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mounted+=("$root/dev")
cp /etc/resolv.conf "$root/etc/resolv.conf"
if $lend_cache; then
    # a plain bind, not a recursive one: the roots' own mounts inside the cache stay out
    mkdir -p "$root/root/.cache/project1"
    mount --bind "$host_cache" "$root/root/.cache/project1"
    mounted+=("$root/root/.cache/project1")
fi

# the tree as it is here, changes included, without its builds or git's own folder
mkdir -p "$root/root/project"
tar -C "$source_dir" "${tree_left_out_tar[@]}" -cf - . |
    tar -C "$root/root/project" -xf -
for path in "${imports[@]}"; do
    mkdir -p "$(dirname "$root/root/project/$path")"
    cp -a "$source_dir/$path" "$root/root/project/$path"
done

echo "== Debian $release root: $command"
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    bash -c "cd /root/project && $command" || status=$?
for path in "${exports[@]}"; do
    if [[ -e "$root/root/project/$path" ]]; then
        rm -rf "${source_dir:?}/$path"
        mkdir -p "$(dirname "$source_dir/$path")"
        cp -a "$root/root/project/$path" "$source_dir/$path"
        echo "== Debian $release root: $path copied out"
    else
        echo "== Debian $release root: the command left no $path to copy out" >&2
    fi
done
echo "== Debian $release root: exit status $status after $((SECONDS - started)) s"
exit "$status"
