"""What a Windows build embeds from the program's resource script, read from a PE file with
pefile: the icon group with its six 32-bit images, the version information and the manifest.
The install tests read them from the script compiled on its own, the Wine tests from project1.exe.
"""

import struct
import xml.etree.ElementTree as ET

import pefile
from common import ICON_SIZES

RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


def resources(pe):
    """The PE file's resources as (type, name, data), in every language they come in."""
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                where = language.data.struct
                found.append((kind.id, name.id if name.id is not None else str(name.name),
                              pe.get_data(where.OffsetToData, where.Size)))
    return found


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


def check_icons(pe):
    entries = resources(pe)
    groups = [(name, body) for kind, name, body in entries if kind == RT_GROUP_ICON]
    icons = {name: body for kind, name, body in entries if kind == RT_ICON}
    assert [name for name, _ in groups] == [1], "want one icon group, id 1"
    group = groups[0][1]
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    assert reserved == 0 and kind == 1, "the icon group's header is not an icon's"
    assert count == len(ICON_SIZES), f"the icon group holds {count} images"
    assert len(icons) == count, f"{len(icons)} RT_ICON images for a group of {count}"
    sizes = set()
    for index in range(count):
        width, height, _colours, _reserved, _planes, bit_count, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * index
        )
        width, height = width or 256, height or 256
        sizes.add(width)
        label = f"the {width}x{height} image (id {icon_id})"
        assert width == height, f"{label} is not square"
        assert bit_count == 32, f"{label} is listed at {bit_count} bits per pixel"
        image = icons.get(icon_id)
        assert image is not None, f"{label} is missing"
        assert len(image) == size, f"{label} holds {len(image)} bytes, its group entry says {size}"
        assert image_size_and_depth(image) == (width, height, 32), label
    assert sizes == set(ICON_SIZES)


def check_version(pe, version):
    infos = [name for kind, name, _ in resources(pe) if kind == RT_VERSION]
    assert infos == [1], "want one version information, id 1"
    assert pe.VS_VERSIONINFO[0].Key == b"VS_VERSION_INFO"
    fixed = pe.VS_FIXEDFILEINFO[0]
    assert fixed.Signature == 0xFEEF04BD, "the fixed file information has no signature"
    numbers = [int(part) for part in version.split(".")] + [0]
    want = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    assert (fixed.FileVersionMS, fixed.FileVersionLS) == want, "file version numbers"
    assert (fixed.ProductVersionMS, fixed.ProductVersionLS) == want, "product version numbers"
    strings = {
        key.decode(): value.decode()
        for info in pe.FileInfo[0]
        if info.Key == b"StringFileInfo"
        for table in info.StringTable
        for key, value in table.entries.items()
    }
    for name, value in [
        ("ProductName", "project1"),
        ("FileDescription", "project1"),
        ("OriginalFilename", "project1.exe"),
        ("FileVersion", version),
        ("ProductVersion", version),
    ]:
        assert strings.get(name) == value, f"version string {name}"


def check_manifest(pe, version):
    manifests = [(name, body) for kind, name, body in resources(pe) if kind == RT_MANIFEST]
    assert [name for name, _ in manifests] == [1], "want one manifest, id 1"
    assembly = ET.fromstring(manifests[0][1])
    identity = assembly.find(f"{ASM_V1}assemblyIdentity")
    assert identity is not None and identity.get("version") == f"{version}.0", (
        "the manifest's own version is not the program's"
    )
    controls = [
        element.attrib
        for element in assembly.iter(f"{ASM_V1}assemblyIdentity")
        if element.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    assert [attributes.get("version") for attributes in controls] == ["6.0.0.0"], (
        f"the manifest asks for common controls {controls}"
    )
    levels = [element.attrib for element in assembly.iter(f"{ASM_V3}requestedExecutionLevel")]
    assert levels == [{"level": "asInvoker", "uiAccess": "false"}], "the execution level"
