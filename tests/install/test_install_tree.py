"""The build installed into a fresh prefix (or the Debian package installed by apt, with
--installed project1), as a Linux desktop finds the program there: the binary, a valid desktop
entry, the icon at every size in the hicolor theme and valid AppStream metadata that point at one
another."""

import configparser
import os
import re
import subprocess
import xml.etree.ElementTree as ET
from pathlib import Path

import pytest
from common import ICON_SIZES, tool
from PIL import Image


@pytest.fixture(scope="module")
def installed(request, tmp_path_factory):
    """The prefix and the files installed there: the build's, or the Debian package's by dpkg."""
    package = request.config.getoption("--installed")
    if package:
        listing = subprocess.run(["dpkg-query", "--listfiles", package], check=True,
                                 capture_output=True, text=True).stdout.splitlines()
        return Path("/usr"), {Path(line) for line in listing if Path(line).is_file()}
    build_dir = request.getfixturevalue("build_dir")
    folder = tmp_path_factory.mktemp("prefix")
    cmake = request.config.getoption("--cmake")
    subprocess.run([cmake, "--install", str(build_dir), "--prefix", str(folder)], check=True,
                   stdout=subprocess.DEVNULL)
    return folder, {p for p in folder.rglob("*") if p.is_file()}


@pytest.fixture(scope="module")
def prefix(installed):
    folder, files = installed
    print("installed:", *sorted(str(p.relative_to(folder)) for p in files), sep="\n  ")
    return folder


def installed_here(installed, folder, pattern):
    """The installed files that match the pattern in the folder, and no other package's."""
    return sorted(path for path in folder.glob(pattern) if path in installed[1])


def run_validator(command):
    result = subprocess.run(command, capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    assert result.returncode == 0, f"{' '.join(command)} failed:\n{output}"
    return output


def the_one(found, what):
    assert len(found) == 1, f"want one {what}, found {found}"
    return found[0]


def test_the_program_and_its_icon_at_every_size_are_installed(prefix):
    assert os.access(prefix / "bin/project1", os.X_OK), "bin/project1 is missing or cannot be run"
    for size in ICON_SIZES:
        icon = prefix / f"share/icons/hicolor/{size}x{size}/apps/project1.png"
        assert icon.is_file(), f"{icon.relative_to(prefix)} is missing"
        with Image.open(icon) as image:
            assert image.format == "PNG" and image.size == (size, size), icon.relative_to(prefix)


def test_the_desktop_entry_is_valid_and_starts_the_program_with_its_icon(prefix, installed):
    entries = installed_here(installed, prefix / "share/applications", "*.desktop")
    entry = the_one(entries, "desktop entry")
    output = run_validator([tool("desktop-file-validate", "desktop-file-utils"), str(entry)])
    # hints are advice; warnings and errors make menus drop or mangle an entry
    problems = [line for line in output.splitlines() if "warning:" in line or "error:" in line]
    assert not problems, f"desktop-file-validate:\n{output}"
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(entry, encoding="utf-8")
    fields = parser["Desktop Entry"] if parser.has_section("Desktop Entry") else {}
    program = fields.get("Exec", "").split(" ")[0]
    assert (prefix / "bin" / program).is_file(), f"the entry starts {program!r}, not in bin/"
    icon = fields.get("Icon", "")
    for size in ICON_SIZES:
        assert (prefix / f"share/icons/hicolor/{size}x{size}/apps/{icon}.png").is_file(), (
            f"the entry's icon {icon!r} is missing at {size}x{size}"
        )


def no_homepage(appstreamcli):
    """AppStream 1.0 warns of a missing homepage, and the program has none to give: that one
    check is made a hint there. Older versions have no such check and refuse to lower it."""
    reply = subprocess.run([appstreamcli, "--version"], capture_output=True, text=True).stdout
    major = re.search(r"(\d+)\.\d+", reply)
    return ["--override=url-homepage-missing=info"] if major and int(major[1]) >= 1 else []


def test_the_appstream_data_is_valid_and_names_the_entry_and_this_version(
    prefix, installed, program_version
):
    metainfo = installed_here(installed, prefix / "share/metainfo", "*.metainfo.xml")
    path = the_one(metainfo, "AppStream file")
    appstreamcli = tool("appstreamcli", "appstream")
    run_validator([appstreamcli, "validate", "--no-net", *no_homepage(appstreamcli), str(path)])
    component = ET.parse(path).getroot()
    app_id = component.findtext("id")
    assert path.name == f"{app_id}.metainfo.xml", f"{path.name} is not named after its id"
    for launchable in component.iter("launchable"):
        assert (prefix / "share/applications" / (launchable.text or "")).is_file(), (
            f"the launchable {launchable.text!r} is not installed"
        )
    releases = [release.get("version") for release in component.iter("release")]
    assert releases[:1] == [program_version], f"newest release {releases[:1]}"
