"""What a Windows build embeds from the program's resource script, read from a PE file with
pefile: the icon group with its six 32-bit images, the version information and the manifest.
The install tests read them from the script compiled on its own, the Wine tests from project1.exe.
"""

import io
import struct
import xml.etree.ElementTree as ET

import pefile
from PIL import Image
from common import ICON_SIZES

RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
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


def icon_file(pe):
    """The program's icon as the .ico file it was made from: the icon group's directory, with each
    entry's resource id turned back into its image's offset, followed by the images."""
    entries = resources(pe)
    groups = [(name, body) for kind, name, body in entries if kind == RT_GROUP_ICON]
    icons = {name: body for kind, name, body in entries if kind == RT_ICON}
    assert [name for name, _ in groups] == [1], "want one icon group, id 1"
    group = groups[0][1]
    _reserved, _kind, count = struct.unpack_from("<HHH", group, 0)
    assert len(icons) == count, f"{len(icons)} RT_ICON images for a group of {count}"
    directory, images = bytearray(group[:6]), b""
    for index in range(count):
        entry = group[6 + 14 * index : 6 + 14 * (index + 1)]
        (icon_id,) = struct.unpack_from("<H", entry, 12)
        assert icon_id in icons, f"the group's image {icon_id} is missing"
        image = icons[icon_id]
        directory += entry[:8] + struct.pack("<II", len(image), 6 + 16 * count + len(images))
        images += image
    return bytes(directory) + images


def check_icons(pe):
    icon = Image.open(io.BytesIO(icon_file(pe)))
    assert icon.format == "ICO"
    assert sorted(icon.info["sizes"]) == sorted((size, size) for size in ICON_SIZES)
    for size in ICON_SIZES:
        # asked for at 32 bits, an image of another depth or size would not be the one found
        image = icon.ico.getimage((size, size), 32)
        label = f"the {size}x{size} image"
        assert (image.size, image.mode) == ((size, size), "RGBA"), label
        # 32 bits carry an alpha channel of their own, softer than a mask's 0 and 255
        assert set(image.getchannel("A").getdata()) - {0, 255}, f"{label} has no alpha channel"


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
