#!/usr/bin/env bash
# Makes FOLDER a Wine prefix for the program, unless it is one already, and prints the environment
# that every wine command for it takes, NAME=value a line; what Wine says meanwhile goes to
# standard error. The user's own prefix is left as it is.
#   bash scripts/wine-prefix.sh FOLDER
# Wine's quirks are set here, in the prefix and its environment, never in the program: Wine has no
# Arial, and Qt's GDI font engine under Wine drops some glyphs that its FreeType engine draws.
set -euo pipefail

[[ $# -eq 1 ]] || {
    echo "usage: $0 FOLDER" >&2
    exit 2
}
environment=(
    WINEPREFIX="$(realpath -m "$1")"
    WINEARCH=win64
    WINEDEBUG="${WINEDEBUG:--all}"
    # no .NET or HTML engine to offer, and no menu entries written for the prefix
    "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d"
    # Wine hands WINEQT_X to a Windows program as QT_X
    WINEQT_QPA_PLATFORM=windows:fontengine=freetype
)
if [[ ! -d $1 ]]; then
    echo "== making a Wine prefix in $1" >&2
    env "${environment[@]}" wineboot --init >&2
    env "${environment[@]}" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
        /v Arial /t REG_SZ /d 'Liberation Sans' /f >&2
fi
printf '%s\n' "${environment[@]}"
