#!/usr/bin/env python3
"""Compiles the program's Windows resources with MinGW's windres and checks what a Windows build
would embed: the icon group with its six 32-bit images, the version information and the manifest.
A Linux build never compiles project1.rc, so without this check it could break unseen."""

import argparse
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from checklist import ICON_SIZES, check, finish, require_tool

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def align4(offset):
    return (offset + 3) & ~3


def read_name(data, offset):
    """A resource type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        (number,) = struct.unpack_from("<H", data, offset + 2)
        return number, offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def read_res(data):
    """The entries of a .res file as (type, name, data), less the empty one that opens it."""
    entries = []
    offset = 0
    while offset + 8 <= len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, at = read_name(data, offset + 8)
        name, at = read_name(data, at)
        body = data[offset + header_size : offset + header_size + data_size]
        if not (kind == 0 and name == 0 and data_size == 0):
            entries.append((kind, name, body))
        offset = align4(offset + header_size + data_size)
    return entries


def image_size_and_depth(image):
    """Width, height and bits per pixel of an icon image, stored as PNG or as a DIB."""
    if image.startswith(PNG_SIGNATURE):
        width, height, bit_depth, colour_type = struct.unpack_from(">IIBB", image, 16)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour_type, 0)
        return width, height, bit_depth * channels
    header_size, width, double_height, _planes, bit_count = struct.unpack_from("<IiiHH", image, 0)
    if header_size != 40:
        return None
    # a DIB icon counts its AND mask into the height
    return width, double_height // 2, bit_count


def check_icons(entries):
    groups = [(name, body) for kind, name, body in entries if kind == RT_GROUP_ICON]
    icons = {name: body for kind, name, body in entries if kind == RT_ICON}
    if not check([name for name, _ in groups] == [1], f"want one icon group, id 1: {groups!r:.80}"):
        return
    group = groups[0][1]
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    check(reserved == 0 and kind == 1, "the icon group's header is not an icon's")
    check(count == len(ICON_SIZES), f"the icon group holds {count} images, not {len(ICON_SIZES)}")
    check(len(icons) == count, f"{len(icons)} RT_ICON images for a group of {count}")
    sizes = set()
    for index in range(count):
        width, height, _colours, _reserved, _planes, bit_count, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * index
        )
        width, height = width or 256, height or 256
        sizes.add(width)
        label = f"the {width}x{height} image (id {icon_id})"
        check(width == height, f"{label} is not square")
        check(bit_count == 32, f"{label} is listed at {bit_count} bits per pixel")
        image = icons.get(icon_id)
        if not check(image is not None, f"{label} is missing"):
            continue
        check(len(image) == size, f"{label} holds {len(image)} bytes, its group entry says {size}")
        check(
            image_size_and_depth(image) == (width, height, 32),
            f"{label} is {image_size_and_depth(image)}, not ({width}, {height}, 32)",
        )
    check(sizes == set(ICON_SIZES), f"icon sizes {sorted(sizes)}, want {sorted(ICON_SIZES)}")


def read_version_node(data, offset):
    """One node of a VS_VERSIONINFO tree: (key, value bytes, text?, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    key, at = read_name(data, offset + 6)
    at = align4(at)
    value_bytes = value_length * 2 if is_text else value_length
    value = data[at : at + value_bytes]
    children = []
    child = align4(at + value_bytes)
    while child < offset + length:
        node, child_length = read_version_node(data, child)
        children.append(node)
        child = align4(child + child_length)
    return (key, value, is_text, children), length


def version_strings(node):
    key, value, is_text, children = node
    strings = {}
    if is_text and not children:
        strings[key] = value.decode("utf-16-le").rstrip("\0")
    for child in children:
        strings.update(version_strings(child))
    return strings


def check_version(entries, version):
    infos = [(name, body) for kind, name, body in entries if kind == RT_VERSION]
    if not check([name for name, _ in infos] == [1], "want one version information, id 1"):
        return
    root, _ = read_version_node(infos[0][1], 0)
    key, fixed, _, _ = root
    check(key == "VS_VERSION_INFO", f"the version information's root is {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    check(signature == 0xFEEF04BD, "the fixed file information has no signature")
    numbers = [int(part) for part in version.split(".")] + [0]
    want = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    check((file_ms, file_ls) == want, f"file version numbers {file_ms:#x},{file_ls:#x}")
    check((product_ms, product_ls) == want, f"product version {product_ms:#x},{product_ls:#x}")
    strings = version_strings(root)
    for name, value in [
        ("ProductName", "project1"),
        ("FileDescription", "project1"),
        ("OriginalFilename", "project1.exe"),
        ("FileVersion", version),
        ("ProductVersion", version),
    ]:
        check(strings.get(name) == value, f"version string {name} is {strings.get(name)!r}")


def check_manifest(entries, version):
    manifests = [(name, body) for kind, name, body in entries if kind == RT_MANIFEST]
    if not check([name for name, _ in manifests] == [1], "want one manifest, id 1"):
        return
    try:
        assembly = ET.fromstring(manifests[0][1])
    except ET.ParseError as error:
        check(False, f"the manifest is no XML: {error}")
        return
    identity = assembly.find(f"{ASM_V1}assemblyIdentity")
    check(
        identity is not None and identity.get("version") == f"{version}.0",
        "the manifest's own version is not the program's",
    )
    controls = [
        element.attrib
        for element in assembly.iter(f"{ASM_V1}assemblyIdentity")
        if element.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    check(
        [attributes.get("version") for attributes in controls] == ["6.0.0.0"],
        f"the manifest asks for common controls {controls}",
    )
    levels = [element.attrib for element in assembly.iter(f"{ASM_V3}requestedExecutionLevel")]
    check(
        levels == [{"level": "asInvoker", "uiAccess": "false"}],
        f"the manifest's execution level is {levels}",
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--windres", required=True)
    parser.add_argument("--rc", required=True, type=Path)
    parser.add_argument("--include-dir", action="append", default=[])
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    require_tool(args.windres, "binutils-mingw-w64-x86-64")

    with tempfile.TemporaryDirectory() as folder:
        res = Path(folder) / "project1.res"
        # windres's own default would be the MinGW gcc, which the binutils alone do not bring
        command = [args.windres, "--preprocessor=cpp", "--input-format=rc", "--output-format=res"]
        command += [f"--include-dir={path}" for path in [args.rc.parent, *args.include_dir]]
        command += [str(args.rc), str(res)]
        subprocess.run(command, check=True)
        entries = read_res(res.read_bytes())

    check_icons(entries)
    check_version(entries, args.version)
    check_manifest(entries, args.version)
    print(f"{len(entries)} resources read from {args.rc.name}")
    finish()


if __name__ == "__main__":
    main()
