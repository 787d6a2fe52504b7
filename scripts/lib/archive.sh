# shellcheck shell=bash  # sourced, so it has no #! line to say so
# Sourced by the scripts that pack a release's archives (source-tarball.sh, release-web.sh).
# archive_tar_gz FOLDER NAME ARCHIVE [TAR OPTION...]: writes FOLDER's files as ARCHIVE, a .tar.gz
# whose one top folder is NAME, the same bytes wherever and by whomever it is made: members sorted
# by name, owned by root, dated SOURCE_DATE_EPOCH, with modes rw-r--r-- or rwxr-xr-x whatever the
# umask of the files, and gzip's header without a name or time.
archive_tar_gz() {
    local folder=$1 name=$2 archive=$3
    shift 3
    (cd "$folder" && LC_ALL=C tar --create --format=gnu --sort=name --owner=0 --group=0 \
        --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" --mode='u+rw,go=u,go-w' \
        "$@" --transform="s|^\.|$name|" .) |
        gzip -9 --no-name >"$archive.part"
    mv "$archive.part" "$archive"
}
