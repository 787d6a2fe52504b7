"""The program's Windows resources as a Windows build embeds them: the resource script compiled
with MinGW's windres and linked into a PE file of its own. A Linux build never compiles
project1.rc, so without these tests it could break unseen."""

import subprocess
from pathlib import Path

import pefile
import pytest
from common import tool
from win64_resources import check_icons, check_manifest, check_version, icon_file

RESOURCES = Path(__file__).resolve().parents[2] / "src/resources"
TRIPLET = "x86_64-w64-mingw32"


@pytest.fixture(scope="module")
def linked(build_dir, tmp_path_factory):
    """The resource script compiled as a Windows build does, linked into a DLL of nothing else."""
    windres = tool(f"{TRIPLET}-windres", "binutils-mingw-w64-x86-64")
    linker = tool(f"{TRIPLET}-ld", "binutils-mingw-w64-x86-64")
    folder = tmp_path_factory.mktemp("resources")
    # windres's own default would be the MinGW gcc, which the binutils alone do not bring
    command = [windres, "--preprocessor=cpp", "--input-format=rc", "--output-format=coff"]
    # project1_version.h comes from the build
    command += [f"--include-dir={path}" for path in [RESOURCES, build_dir / "src/resources"]]
    command += [str(RESOURCES / "project1.rc"), str(folder / "project1.res.o")]
    subprocess.run(command, check=True)
    subprocess.run([linker, "--dll", "-e", "0", "-o", str(folder / "resources.dll"),
                    str(folder / "project1.res.o")], check=True)
    return pefile.PE(str(folder / "resources.dll"))


def test_the_icon_group_holds_the_icon_at_each_size_in_32_bits(linked):
    check_icons(linked)
    assert icon_file(linked) == (RESOURCES / "icons/project1.ico").read_bytes()


def test_the_version_information_names_the_program_and_its_version(linked, program_version):
    check_version(linked, program_version)


def test_the_manifest_gives_the_version_common_controls_6_and_no_elevation(
    linked, program_version
):
    check_manifest(linked, program_version)
