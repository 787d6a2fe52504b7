# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the script that builds a static Qt for another platform from Debian's own qt6-base
# source (build-win64.sh): each such Qt is built once into the project's cache,
# in a folder named by a key of everything it was built from, and reused by every later run.
# The script sources it first of all, as "$(dirname "$0")/lib/qt-build.sh": from then on it runs
# in the tree's top folder ($source_dir) and stops at the first failure, saying where.
set -euo pipefail
qt_script=$(basename "$0")
trap 'echo "$qt_script: stopped by a failure at line $LINENO" >&2' ERR
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# shellcheck disable=SC2034  # for the sourcing script
source_dir=$PWD
source scripts/lib/host.sh

# Configure options that every static Qt of ours shares. Each script puts them into its own list
# where they always stood: a Qt's cache key is made of that list's text, in its order.
# shellcheck disable=SC2034  # for the sourcing script
qt_no_samples=(-nomake tests -nomake examples)
# Qt's own copies of the libraries it needs, and none for images the program never shows
# shellcheck disable=SC2034  # for the sourcing script
qt_libraries=(
    -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-gif -qt-harfbuzz -qt-freetype
    -qt-doubleconversion
)

# qt_feature_options VERSION: sets qt_feature_options to configure's options for the Qt VERSION
# (6.4.2: the lines for all and for 6.4) from scripts/lib/qt-features.txt, in the list's order:
# -no-feature-NAME for each off line, -NAME for each on line. A line whose columns it cannot read,
# or a feature both off and kept for one Qt, stops the script.
qt_feature_options() {
    local options
    options=$(awk -v qt="$(cut -d. -f1-2 <<<"$1")" '
        function fail(why) {
            print "qt-features.txt: line " NR ": " why ": " $0 > "/dev/stderr"; failed = 1; exit 1 }
        /^#/ || NF == 0 { next }
        $1 != "off" && $1 != "on" && $1 != "keep" { fail("the action is neither off, on nor keep") }
        $2 !~ /^[a-z0-9_-]+$/ { fail("no feature name") }
        $3 != "all" && $3 !~ /^[0-9]+\.[0-9]+$/ { fail("the Qt is neither all nor a MAJOR.MINOR") }
        NF > 3 && $4 !~ /^#/ { fail("more than three columns before the #") }
        $3 != "all" && $3 != qt { next }
        $1 == "keep" { kept[$2] = NR }
        $1 != "keep" { made[$2] = NR; line[++count] = ($1 == "off" ? "-no-feature-" : "-") $2 }
        END {
            if (failed) exit 1
            for (feature in kept) if (feature in made) {
                print "qt-features.txt: " feature " is both turned off (line " made[feature] \
                    ") and kept (line " kept[feature] ") for Qt " qt > "/dev/stderr"; exit 1 }
            for (i = 1; i <= count; i++) print line[i]
        }
    ' scripts/lib/qt-features.txt)
    # shellcheck disable=SC2034  # for the sourcing script
    mapfile -t qt_feature_options <<<"$options"
    [[ -n $options ]]
}

# qt_host_version: sets qt_package_version to Debian's version of the Qt installed here, whose host
# tools the cross build takes, and qt_version to its upstream part; the Qt built must be that one.
qt_host_version() {
    qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    # shellcheck disable=SC2034  # for the sourcing script
    qt_version=${qt_package_version%%+*}
}

# qt_action DEFAULT OPTION=ACTION... -- ARGUMENT...: sets action to the ACTION of the script's
# option among the ARGUMENTs, or to DEFAULT without one; any other argument stops it with its usage.
qt_action() {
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
            echo "usage: $0 [$options]" >&2
            exit 2
        fi
        # shellcheck disable=SC2034  # for the sourcing script
        action=${actions[$argument]}
    done
}

# Takes the lock of one Qt's folder until host_unlock, so that clones and CI runs that ask for the
# same Qt build it once, while Qts for other platforms build beside it.
qt_lock() {
    mkdir -p "$host_cache"
    host_lock "$1.lock"
}

qt_is_built() {
    [[ -f "$1/project1-qt-build.txt" ]]
}

# qt_fetch_source WORK VERSION: fetches Debian's qt6-base VERSION source into WORK and sets
# qt_source to its folder. A private apt configuration with a deb-src entry on the machine's own
# Debian mirror leaves the machine's apt sources and lists untouched.
qt_fetch_source() {
    local work=$1 version=$2
    local codename mirror apt_dir
    codename=$(host_release VERSION_CODENAME)
    mirror=$(bash scripts/debian-mirror.sh)
    apt_dir=$work/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
        >"$apt_dir/sources.list"
    local apt_private=(
        -o Dir::Etc::SourceList="$apt_dir/sources.list"
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::State="$apt_dir" -o Dir::State::Lists="$apt_dir/lists"
        -o Dir::State::status=/var/lib/dpkg/status
        -o Dir::Cache="$apt_dir/cache"
        -o APT::Sandbox::User="$(id -un)"
    )
    echo "== fetching Debian's qt6-base $version source from $mirror"
    apt-get "${apt_private[@]}" update -q
    (cd "$work" && apt-get "${apt_private[@]}" source -q "qt6-base=$version")
    qt_source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    qt_source_origin="qt6-base $version from $mirror"
}

# qt_configure_and_build WORK PREFIX COMPILER TOOLCHAIN OPTION...: configures the fetched source
# with the OPTIONs into WORK/build, for the CMake TOOLCHAIN's platform with Debian's Qt here as the
# host's, builds and installs it into PREFIX, and records how it went in PREFIX; the record's
# presence is what marks the Qt as built.
qt_configure_and_build() {
    local work=$1 prefix=$2 compiler=$3 toolchain=$4
    shift 4
    set -- -qt-host-path /usr "$@" -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    echo "== configuring Qt (log: $work/configure.log)"
    mkdir -p "$work/build"
    if ! (cd "$work/build" && /usr/bin/time -f '%e %U %S %M' -o "$work/configure.time" \
            "$qt_source/configure" -prefix "$prefix" "$@") >"$work/configure.log" 2>&1; then
        tail -n 40 "$work/configure.log" >&2
        echo "Qt's configure failed; the whole log is $work/configure.log" >&2
        return 1
    fi

    echo "== building Qt (log: $work/build.log)"
    # ninja's [done/total] lines become a line every 5 percent
    if ! (cd "$work/build" && /usr/bin/time -f '%e %U %S %M' -o "$work/build.time" \
            cmake --build . --parallel 2 && cmake --install .) 2>&1 | tee "$work/build.log" |
        awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { percent = int(100 * $2 / $3)
                if (percent >= shown + 5) { shown = percent - percent % 5
                    printf "   Qt build %3d%%  (%s)\n", shown, strftime("%H:%M:%S"); fflush() } }'
    then
        tail -n 40 "$work/build.log" >&2
        echo "Qt's build failed; the whole log is $work/build.log" >&2
        return 1
    fi

    local configure_wall build_wall build_user build_system build_peak_kb
    read -r configure_wall _ _ _ <"$work/configure.time"
    read -r build_wall build_user build_system build_peak_kb <"$work/build.time"
    {
        echo "$qt_source_origin"
        echo "compiler: $compiler"
        echo "options: $*"
        echo "configure: ${configure_wall}s"
        echo "build: ${build_wall}s wall, $(( ${build_user%.*} + ${build_system%.*} ))s CPU," \
             "peak $(( build_peak_kb / 1024 )) MB"
        echo "installed size: $(du -sm "$prefix" | cut -f1) MB"
    } >"$prefix/project1-qt-build.txt.part"
    cp "$work/configure.log" "$work/build.log" "$prefix/"
    mv "$prefix/project1-qt-build.txt.part" "$prefix/project1-qt-build.txt"
    rm -rf "$work"
    sed 's/^/   /' "$prefix/project1-qt-build.txt"
}
