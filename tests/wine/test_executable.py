"""The built project1.exe itself: a Windows GUI program that needs no DLL but Windows' own, with
the icon, version information and manifest of its resource script, byte for byte."""

from pathlib import Path

import pefile
import pytest
from under_wine import system32
from win64_resources import (RT_MANIFEST, check_icons, check_manifest, check_version, icon_file,
                             resources)

RESOURCES = Path(__file__).resolve().parents[2] / "src/resources"


@pytest.fixture(scope="module")
def exe(program_path):
    return pefile.PE(str(program_path))


def test_the_program_is_a_windows_gui_program_that_imports_only_windows_dlls(exe, desktop):
    assert exe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]
    imported = [entry.dll.decode() for entry in exe.DIRECTORY_ENTRY_IMPORT]
    assert imported
    # A fresh Wine prefix holds Windows' own DLLs and nothing else; API sets ("api-ms-win-...")
    # are names that Windows' loader itself maps to its own DLLs.
    system_dlls = {path.name.lower() for path in system32(desktop).iterdir()}
    assert [name for name in imported
            if name.lower() not in system_dlls and not name.lower().startswith("api-ms-win-")] == []


def test_the_resources_are_the_icon_version_and_manifest_of_the_resource_script(
    exe, program_version
):
    check_icons(exe)
    check_version(exe, program_version)
    check_manifest(exe, program_version)

    assert icon_file(exe) == (RESOURCES / "icons/project1.ico").read_bytes()
    manifests = [body for kind, _, body in resources(exe) if kind == RT_MANIFEST]
    assert manifests == [(RESOURCES / "project1.manifest").read_bytes()]


def test_the_program_has_aslr_with_high_entropy_dep_and_no_writable_code(exe):
    """What the linker's --dynamicbase, --high-entropy-va and --nxcompat leave in the header."""
    flags = exe.OPTIONAL_HEADER.DllCharacteristics
    wanted = ["DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"]
    names = pefile.DLL_CHARACTERISTICS
    assert [name for name in wanted if not flags & names[f"IMAGE_DLLCHARACTERISTICS_{name}"]] == []
    # an image without relocations cannot be moved, whatever its flags say
    assert not exe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS[
        "IMAGE_FILE_RELOCS_STRIPPED"]
    relocations = exe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    assert relocations.Size > 0, "no base relocations"
    scn = pefile.SECTION_CHARACTERISTICS
    writable_code = [section.Name.rstrip(b"\0").decode() for section in exe.sections
                     if section.Characteristics & scn["IMAGE_SCN_MEM_WRITE"]
                     and section.Characteristics & scn["IMAGE_SCN_MEM_EXECUTE"]]
    assert writable_code == [], "sections both writable and executable"


def test_the_header_holds_no_link_time(exe):
    # a release is rebuilt to the same bytes from the same source
    assert exe.FILE_HEADER.TimeDateStamp == 0
