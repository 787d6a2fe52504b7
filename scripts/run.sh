#!/usr/bin/env bash
# Builds the program and starts it on this desktop; with --xvfb, on a virtual display of its own
# (xvfb-run) for a machine without one, where it runs unseen until Ctrl+C ends it; with --web,
# serves the web page (build/web, made by scripts/build-web.sh if it is not there) on this
# machine's 127.0.0.1 for a browser here, until Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/action.sh
action_of desktop --xvfb=xvfb --web=web -- "$@"

if [[ $action == web ]]; then
    [[ -f build/web/index.html ]] || bash scripts/build-web.sh
    port=${PROJECT1_WEB_PORT:-8000}
    echo "Serving build/web: open http://127.0.0.1:$port/ in a browser; Ctrl+C ends it."
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
fi

# said before anything is installed or built, which takes minutes on a fresh machine
if [[ $action == desktop && -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
    echo "run.sh: no display to show the program on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "run.sh: on a machine without one, 'bash scripts/run.sh --xvfb' runs it on Xvfb." >&2
    exit 1
fi

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target project1

if [[ $action == xvfb ]]; then
    echo "Starting project1 on a virtual display (Xvfb) with a D-Bus session; Ctrl+C ends it."
    exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
        dbus-run-session -- build/dev/src/project1
fi
exec build/dev/src/project1
