"""The built project1.exe itself: a Windows GUI program that needs no DLL but Windows' own, with
the icon, version information and manifest of its resource script, byte for byte."""

import struct
import subprocess
from pathlib import Path

import checklist
from under_wine import system32
from check_win64_resources import (RT_ICON, RT_MANIFEST, check_icons, check_manifest,
                                     check_version, read_res)

RESOURCES = Path(__file__).resolve().parents[2] / "src/resources"
TRIPLET = "x86_64-w64-mingw32"


def read_resources(program, folder):
    # windres reads a PE file's resource section as well as an object's
    res = folder / "project1.res"
    subprocess.run([f"{TRIPLET}-windres", "--input", str(program), "--input-format=coff",
                    "--output-format=res", "--output", str(res)], check=True)
    return read_res(res.read_bytes())


def ico_images(path):
    """The images of an .ico file, in the order of its directory."""
    data = path.read_bytes()
    _, _, count = struct.unpack_from("<HHH", data, 0)
    images = []
    for index in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * index + 8)
        images.append(data[offset:offset + size])
    return images


def test_the_program_is_a_windows_gui_program_that_imports_only_windows_dlls(
    program_path, desktop
):
    headers = subprocess.run([f"{TRIPLET}-objdump", "--private-headers", str(program_path)],
                             check=True, capture_output=True, text=True).stdout
    assert "(Windows GUI)" in headers
    imported = [line.split(":", 1)[1].strip() for line in headers.splitlines()
                if line.strip().startswith("DLL Name:")]
    assert imported
    # A fresh Wine prefix holds Windows' own DLLs and nothing else; API sets ("api-ms-win-...")
    # are names that Windows' loader itself maps to its own DLLs.
    system_dlls = {path.name.lower() for path in system32(desktop).iterdir()}
    assert [name for name in imported
            if name.lower() not in system_dlls and not name.lower().startswith("api-ms-win-")] == []


def test_the_resources_are_the_icon_version_and_manifest_of_the_resource_script(
    program_path, program_version, tmp_path
):
    entries = read_resources(program_path, tmp_path)
    checklist.failures.clear()
    check_icons(entries)
    check_version(entries, program_version)
    check_manifest(entries, program_version)
    assert checklist.failures == []

    icons = [body for kind, _, body in entries if kind == RT_ICON]
    assert sorted(icons) == sorted(ico_images(RESOURCES / "icons/project1.ico"))
    manifests = [body for kind, _, body in entries if kind == RT_MANIFEST]
    assert manifests == [(RESOURCES / "project1.manifest").read_bytes()]
