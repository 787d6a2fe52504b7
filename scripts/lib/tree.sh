# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts that copy or walk this tree without git (debian-root.sh, source-tarball.sh,
# build-package.sh, lint.sh): what every such copy or walk leaves out. A path beginning with ./ is
# the tree's own; a bare name is left out wherever it stands.
tree_left_out=(
    # builds: CMake's and debhelper's
    ./build './obj-*' ./compile_commands.json
    # git's own folder, caches of tools and editors, and Python's
    ./.git ./.cache __pycache__
)

# tar's options that leave them out of an archive of ., and a find expression that is true of them,
# to prune: find . "${tree_left_out_find[@]}" -prune -o ...
tree_left_out_tar=()
tree_left_out_find=()
for tree_path in "${tree_left_out[@]}"; do
    tree_left_out_tar+=("--exclude=$tree_path")
    [[ ${#tree_left_out_find[@]} -eq 0 ]] || tree_left_out_find+=(-o)
    if [[ $tree_path == ./* ]]; then
        tree_left_out_find+=(-path "$tree_path")
    else
        tree_left_out_find+=(-name "$tree_path")
    fi
done
tree_left_out_find=(\( "${tree_left_out_find[@]}" \))
unset tree_path
