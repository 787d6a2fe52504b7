#!/usr/bin/env python3
"""Installs the build into a fresh prefix and checks that a Linux desktop finds the program there:
the binary, a valid desktop entry, the icon at every size in the hicolor theme and valid AppStream
metadata that point at one another."""

import argparse
import configparser
import os
import re
import struct
import subprocess
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

from checklist import ICON_SIZES, check, finish, require_tool


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def run_validator(command):
    result = subprocess.run(command, capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    check(result.returncode == 0, f"{' '.join(command)} failed:\n{output}")
    return output


def check_desktop_entry(prefix, entry, validator):
    output = run_validator([validator, str(entry)])
    # hints are advice; warnings and errors make menus drop or mangle an entry
    problems = [line for line in output.splitlines() if "warning:" in line or "error:" in line]
    check(not problems, f"desktop-file-validate:\n{output}")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(entry, encoding="utf-8")
    fields = parser["Desktop Entry"] if parser.has_section("Desktop Entry") else {}
    program = fields.get("Exec", "").split(" ")[0]
    check(
        (prefix / "bin" / program).is_file(),
        f"the entry starts {program!r}, which is not in bin/",
    )
    icon = fields.get("Icon", "")
    for size in ICON_SIZES:
        check(
            (prefix / f"share/icons/hicolor/{size}x{size}/apps/{icon}.png").is_file(),
            f"the entry's icon {icon!r} is missing at {size}x{size}",
        )


def no_homepage(appstreamcli):
    """AppStream 1.0 warns of a missing homepage, and the program has none to give: that one
    check is made a hint there. Older versions have no such check and refuse to lower it."""
    reply = subprocess.run([appstreamcli, "--version"], capture_output=True, text=True).stdout
    major = re.search(r"(\d+)\.\d+", reply)
    return ["--override=url-homepage-missing=info"] if major and int(major[1]) >= 1 else []


def check_metainfo(prefix, version, appstreamcli):
    found = sorted((prefix / "share/metainfo").glob("*.metainfo.xml"))
    if not check(len(found) == 1, f"want one AppStream file in share/metainfo, found {found}"):
        return
    path = found[0]
    run_validator([appstreamcli, "validate", "--no-net", *no_homepage(appstreamcli), str(path)])
    component = ET.parse(path).getroot()
    app_id = component.findtext("id")
    check(path.name == f"{app_id}.metainfo.xml", f"{path.name} is not named after its id {app_id}")
    for launchable in component.iter("launchable"):
        check(
            (prefix / "share/applications" / (launchable.text or "")).is_file(),
            f"the launchable {launchable.text!r} is not installed",
        )
    releases = [release.get("version") for release in component.iter("release")]
    check(releases[:1] == [version], f"newest release {releases[:1]}, but the build is {version}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--desktop-file-validate", required=True)
    parser.add_argument("--appstreamcli", required=True)
    args = parser.parse_args()
    require_tool(args.desktop_file_validate, "desktop-file-utils")
    require_tool(args.appstreamcli, "appstream")

    with tempfile.TemporaryDirectory() as folder:
        prefix = Path(folder)
        subprocess.run(
            [args.cmake, "--install", args.build_dir, "--prefix", folder],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        binary = prefix / "bin/project1"
        check(os.access(binary, os.X_OK), "bin/project1 is missing or cannot be run")
        for size in ICON_SIZES:
            icon = prefix / f"share/icons/hicolor/{size}x{size}/apps/project1.png"
            check(
                icon.is_file() and png_size(icon) == (size, size),
                f"{icon.relative_to(prefix)} is missing or not {size}x{size}",
            )
        entries = sorted((prefix / "share/applications").glob("*.desktop"))
        if check(len(entries) == 1, f"want one desktop entry, found {entries}"):
            check_desktop_entry(prefix, entries[0], args.desktop_file_validate)
        check_metainfo(prefix, args.version, args.appstreamcli)
        installed = sorted(str(p.relative_to(prefix)) for p in prefix.rglob("*") if p.is_file())

    print("installed:", *installed, sep="\n  ")
    finish()


if __name__ == "__main__":
    main()
