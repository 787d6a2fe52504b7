#!/usr/bin/env bash
# Renders the program's icon from its drawing into the PNGs and the Windows .ico that are committed,
# so that a build needs neither tool. Run it after changing src/resources/icons/project1.svg.
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")/../src/resources"
# the sizes the build installs and embeds
read -ra sizes < <(sed -n 's/^set(PROJECT1_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
[[ ${#sizes[@]} -gt 0 ]] || { echo "make-icons.sh: no PROJECT1_ICON_SIZES in CMakeLists.txt" >&2; exit 1; }
cd icons

for tool in rsvg-convert icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-icons.sh: $tool is missing: apt-get install librsvg2-bin icoutils" >&2
        exit 1
    fi
done

for size in "${sizes[@]}"; do
    # RGBA at 8 bits a channel: the 32 bits per pixel the .ico and the desktop expect
    rsvg-convert --width "$size" --height "$size" --format png --output "project1-$size.png" \
        project1.svg
done

# Windows keeps the 256 px image as PNG and the smaller ones as 32-bit bitmaps with alpha
smaller=()
for size in "${sizes[@]:1}"; do smaller+=("project1-$size.png"); done
icotool --create --bit-depth=32 --output project1.ico "--raw=project1-${sizes[0]}.png" "${smaller[@]}"
icotool --list project1.ico
