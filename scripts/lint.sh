#!/usr/bin/env bash
# The linters of the test command, each failing on any finding: shellcheck on every shell script,
# pyflakes on every Python file, the Markdown files' names of the tree's files, folders and script
# options checked against the tree (tests/docs/check_doc_paths.py), and clang-tidy with
# .clang-tidy's checks on src/, over the ci preset's build, which it configures and builds for the
# compile commands and generated headers. A finding is fixed or disabled on its own line with the
# reason beside it, never for a whole file.
#   bash scripts/lint.sh [shellcheck | pyflakes | docs | clang-tidy]...    (no name: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/tree.sh

linters=("${@:-shellcheck}")
[[ $# -gt 0 ]] || linters+=(pyflakes docs clang-tidy)
for linter in "${linters[@]}"; do
    case $linter in
        shellcheck | pyflakes | docs | clang-tidy) ;;
        *)
            echo "usage: bash scripts/lint.sh [shellcheck | pyflakes | docs | clang-tidy]..." >&2
            exit 2
            ;;
    esac
done
bash scripts/install-deps.sh native lint

# the tree's files, found without git as clang-format's are, named by their ending or their #! line
mapfile -d '' files < <(find . "${tree_left_out_find[@]}" -prune -o -type f -print0 | sort -z)
mapfile -t shebang_shell < <(printf '%s\0' "${files[@]}" | xargs -0 awk \
    'FNR == 1 && /^#!.*[\/ ](ba)?sh$/ { print FILENAME } { nextfile }')
shell_scripts=() python_files=()
for file in "${files[@]}"; do
    case $file in
        *.sh) shell_scripts+=("$file") ;;
        *.py) python_files+=("$file") ;;
    esac
done
for file in "${shebang_shell[@]}"; do
    [[ $file == *.sh ]] || shell_scripts+=("$file")
done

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
        clang-tidy)
            cmake --preset ci >/dev/null
            cmake --build --preset ci
            # the program's own sources among the build's, and the headers beside them
            src=$PWD/src/
            mapfile -t sources < <(/usr/bin/python3 -c '
import json, os, sys
src = os.path.join(os.path.realpath(sys.argv[1]), "")
entries = json.load(open("build/ci/compile_commands.json"))
files = {entry["file"] for entry in entries if os.path.realpath(entry["file"]).startswith(src)}
print("\n".join(sorted(files)))
' "$src")
            # the folder as a regular expression, a dot in its path taken as a dot
            header_filter="^${src//./\\.}"
            printf '%s\n' "${sources[@]}" |
                xargs -P "$(nproc)" -n 1 clang-tidy -p build/ci --quiet \
                    --header-filter="$header_filter"
            ;;
    esac
done
