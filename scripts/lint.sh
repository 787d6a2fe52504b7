#!/usr/bin/env bash
# The linters of the test command, each failing on any finding: shellcheck on every shell script,
# pyflakes on every Python file, the Markdown files' names of the tree's files, folders and script
# options checked against the tree (tests/docs/check_doc_paths.py), clang-format on every .h and
# .cpp, and clang-tidy with .clang-tidy's checks on src/ over each build that compiles it: the ci
# preset's, the Windows program's (MinGW-w64, on its static Qt: scripts/build-win64.sh) and the web
# page's (emscripten: scripts/build-web.sh), each built for its compile commands and generated
# headers. A finding is fixed or disabled on its own line with the reason beside it, never for a
# whole file. Each linter installs what it alone needs (its group of scripts/install-deps.sh).
#   bash scripts/lint.sh [shellcheck | pyflakes | docs | clang-format | clang-tidy]...
#   (no name: all five)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tree.sh

all=(shellcheck pyflakes docs clang-format clang-tidy)
linters=("${@:-${all[@]}}")
for linter in "${linters[@]}"; do
    if [[ " ${all[*]} " != *" $linter "* ]]; then
        echo "usage: bash scripts/lint.sh [shellcheck | pyflakes | docs | clang-format |" \
            "clang-tidy]..." >&2
        exit 2
    fi
done
bash scripts/install-deps.sh "${linters[@]}"

# the tree's files, found without git, so a tree unpacked from an archive is checked the same;
# named by their ending or their #! line
mapfile -d '' files < <(find . "${tree_left_out_find[@]}" -prune -o -type f -print0 | sort -z)
mapfile -t shebang_shell < <(printf '%s\0' "${files[@]}" | xargs -0 awk \
    'FNR == 1 && /^#!.*[\/ ](ba)?sh$/ { print FILENAME } { nextfile }')
shell_scripts=() python_files=() cxx_files=()
for file in "${files[@]}"; do
    case $file in
        *.sh) shell_scripts+=("$file") ;;
        *.py) python_files+=("$file") ;;
        *.h | *.cpp) cxx_files+=("$file") ;;
    esac
done
for file in "${shebang_shell[@]}"; do
    [[ $file == *.sh ]] || shell_scripts+=("$file")
done

# tidy BUILD [CLANG-TIDY OPTION...]: clang-tidy over the program's own sources among those of
# BUILD's compile commands, and the headers beside them
tidy() {
    local build=$1 src=$PWD/src/
    shift
    local sources
    mapfile -t sources < <(/usr/bin/python3 -c '
import json, os, sys
build, src = sys.argv[1], os.path.join(os.path.realpath(sys.argv[2]), "")
entries = json.load(open(os.path.join(build, "compile_commands.json")))
files = {entry["file"] for entry in entries
         if os.path.realpath(entry["file"]).startswith(src) and entry["file"].endswith(".cpp")}
sys.stdout.write("".join(f"{file}\n" for file in sorted(files)))
' "$build" "$src")
    if [[ ${#sources[@]} -eq 0 ]]; then
        echo "lint.sh: $build compiles none of src/" >&2
        return 1
    fi
    echo "   $build: ${#sources[@]} sources"
    # the folder as a regular expression, a dot in its path taken as a dot
    printf '%s\n' "${sources[@]}" |
        xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --header-filter="^${src//./\\.}" "$@"
}

# clang_args ARGUMENT...: clang-tidy's options that add each ARGUMENT to every compile command
clang_args() {
    printf -- '--extra-arg=%s\n' "$@"
}

for linter in "${linters[@]}"; do
    echo "== $linter"
    case $linter in
        shellcheck)
            # -x follows each script's sources, through their source= directives
            shellcheck -x "${shell_scripts[@]}"
            ;;
        pyflakes)
            /usr/bin/python3 -m pyflakes "${python_files[@]}"
            ;;
        docs)
            /usr/bin/python3 tests/docs/check_doc_paths.py
            ;;
        clang-format)
            clang-format --dry-run --Werror "${cxx_files[@]}"
            ;;
        clang-tidy)
            cmake --preset ci >/dev/null
            cmake --build --preset ci
            bash scripts/build-win64.sh --no-run
            bash scripts/build-web.sh
            tidy build/ci
            # Clang takes the target from the MinGW-w64 compiler's name but finds none of its C++
            # library, which stands where that GCC keeps it: the compiler says where.
            mapfile -t mingw_library < <(echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 |
                sed -n '/^#include <...> search starts here:/,/^End of search list/p' |
                awk '$1 ~ /\/include\/c\+\+/ { print $1 }')
            mapfile -t mingw_args < <(clang_args --target=x86_64-w64-mingw32 \
                "${mingw_library[@]/#/-stdlib++-isystem}")
            tidy build/win64 "${mingw_args[@]}"
            # em++ compiles for WebAssembly against emscripten's sysroot with flags of its own,
            # which it prints
            read -ra emscripten_flags < <(em++ --cflags)
            mapfile -t emscripten_args < <(clang_args "${emscripten_flags[@]}")
            tidy build/web-cmake "${emscripten_args[@]}"
            ;;
    esac
done
