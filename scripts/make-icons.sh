#!/usr/bin/env bash
# Renders the program's icon from its drawing into the PNGs and the Windows .ico that are committed,
# and the web page's larger ones and its maskable one, so that a build needs neither tool. Run it
# after changing src/resources/icons/project1.svg.
# Needs rsvg-convert (librsvg2-bin), icotool (icoutils) and pngquant.
set -euo pipefail
cd "$(dirname "$0")/../src/resources"
# the sizes the build installs and embeds
read -ra sizes < <(sed -n 's/^set(PROJECT1_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
[[ ${#sizes[@]} -gt 0 ]] || { echo "make-icons.sh: no PROJECT1_ICON_SIZES in CMakeLists.txt" >&2; exit 1; }
# the sizes the web page's manifest offers to a home screen
read -ra page_sizes < <(sed -n 's/^set(PROJECT1_PAGE_ICON_SIZES \(.*\))$/\1/p' ../web/CMakeLists.txt)
[[ ${#page_sizes[@]} -gt 0 ]] || {
    echo "make-icons.sh: no PROJECT1_PAGE_ICON_SIZES in src/web/CMakeLists.txt" >&2
    exit 1
}
cd icons

for tool in rsvg-convert icotool pngquant; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-icons.sh: $tool is missing: apt-get install librsvg2-bin icoutils pngquant" >&2
        exit 1
    fi
done

for size in "${sizes[@]}" "${page_sizes[@]}"; do
    # RGBA at 8 bits a channel: the 32 bits per pixel the .ico and the desktop expect
    rsvg-convert --width "$size" --height "$size" --format png --output "project1-$size.png" \
        project1.svg
done

# Windows keeps the 256 px image as PNG and the smaller ones as 32-bit bitmaps with alpha
smaller=()
for size in "${sizes[@]:1}"; do smaller+=("project1-$size.png"); done
icotool --create --bit-depth=32 --output project1.ico "--raw=project1-${sizes[0]}.png" "${smaller[@]}"
icotool --list project1.ico

# A maskable icon fills its square, and a home screen cuts it to a circle or a rounded square that
# keeps at least the middle circle of 80%: the drawing shrunk into that circle, on its own tile's
# colour (the drawing's first fill) to the edges.
tile=$(sed -n 's/.*<rect [^>]*fill="\(#[0-9a-fA-F]*\)".*/\1/p' project1.svg | head -n 1)
maskable=$(mktemp --suffix=.svg)
trap 'rm -f "$maskable"' EXIT
{
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
    echo "<rect width=\"256\" height=\"256\" fill=\"$tile\"/>"
    echo '<g transform="translate(128 128) scale(0.75) translate(-128 -128)">'
    sed -n '/<svg /,/<\/svg>/p' project1.svg | sed '0,/>/d; /<\/svg>/d'
    echo '</g></svg>'
} >"$maskable"
rsvg-convert --width 512 --height 512 --format png --output project1-maskable-512.png "$maskable"
# every first visit to the page fetches these for its worker to keep: a palette of their few
# colours makes them a third of the size, the difference not to be seen
page_icons=(project1-maskable-512.png)
for size in "${page_sizes[@]}"; do page_icons+=("project1-$size.png"); done
pngquant --quality 90-100 --speed 1 --strip --force --ext .png "${page_icons[@]}"
