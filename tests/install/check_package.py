#!/usr/bin/env python3
"""Builds the Debian package as the README does (scripts/build-package.sh, debhelper) in a scratch
folder and checks it: lintian finds no error and no warning; the control fields, the contents and
the hardening of the binary are as they should be; and it depends on the Debian package of every
Qt library the program links."""

import argparse
import re
import shutil
import subprocess
from pathlib import Path

from checklist import ICON_SIZES, check, finish, require_tool


def output_of(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def depends_names(depends):
    """Package names of a Depends field, each alternative counted: 'a (>= 1) | b, c' -> a, b, c."""
    alternatives = re.split(r"[,|]", depends)
    return {re.split(r"[\s(:]", alternative.strip())[0] for alternative in alternatives}


def qt_packages_needed(binary):
    """The Debian packages that ship the Qt libraries the binary links, found by dpkg -S."""
    dynamic = output_of(["objdump", "-p", str(binary)])
    libraries = re.findall(r"^\s*NEEDED\s+(libQt6\S+)$", dynamic, re.MULTILINE)
    check(libraries, f"{binary.name} links no Qt library")
    packages = {}
    for library in libraries:
        result = subprocess.run(["dpkg", "-S", f"*/{library}"], capture_output=True, text=True)
        owners = {line.split(":")[0] for line in result.stdout.splitlines() if ": " in line}
        check(owners, f"no installed Debian package ships {library}")
        packages[library] = owners
    return packages


def check_hardening(binary):
    """What dpkg-buildflags' hardening leaves in an executable, read back with readelf."""
    header = output_of(["readelf", "--file-header", "--wide", str(binary)])
    dynamic = output_of(["readelf", "--dynamic", "--wide", str(binary)])
    segments = output_of(["readelf", "--program-headers", "--wide", str(binary)])
    imports = output_of(["readelf", "--dyn-syms", "--wide", str(binary)])
    check(re.search(r"Type:\s+DYN", header) and re.search(r"FLAGS_1.*\bPIE\b", dynamic), "not PIE")
    check("GNU_RELRO" in segments, "no RELRO segment")
    check(re.search(r"\(FLAGS\).*\bBIND_NOW\b", dynamic), "not linked with BIND_NOW")
    check("__stack_chk_fail" in imports, "not built with the stack protector")
    check(re.search(r"\b__\w+_chk@", imports), "no fortified function: built without fortify?")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the project's root")
    parser.add_argument("--scratch", required=True, help="folder to build the package in")
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    require_tool(shutil.which("dpkg-buildpackage") or "dpkg-buildpackage", "dpkg-dev")
    require_tool(shutil.which("lintian") or "lintian", "lintian")

    scratch = Path(args.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    subprocess.run(
        ["bash", str(Path(args.source) / "scripts/build-package.sh"), str(scratch)], check=True
    )
    architecture = output_of(["dpkg", "--print-architecture"]).strip()
    deb = scratch / f"project1_{args.version}_{architecture}.deb"
    if not check(deb.is_file(), f"no {deb.name} among {sorted(p.name for p in scratch.iterdir())}"):
        return finish()
    print(output_of(["dpkg-deb", "--info", str(deb)]))

    # the tags lintian shows by default, informational ones too; a warning or an error fails
    changes = deb.with_name(f"project1_{args.version}_{architecture}.changes")
    lintian = subprocess.run(
        ["lintian", "--fail-on", "error,warning", "--display-info", str(changes)],
        capture_output=True,
        text=True,
    )
    print("lintian:", lintian.stdout.strip() or "no tags")
    check(lintian.returncode == 0, f"lintian found errors or warnings:\n{lintian.stdout}")

    control = {}
    for line in output_of(["dpkg-deb", "--field", str(deb)]).splitlines():
        if line[:1] not in (" ", "\t") and ":" in line:
            key, _, value = line.partition(":")
            control[key] = value.strip()
    check(control.get("Package") == "project1", f"Package: {control.get('Package')}")
    check(control.get("Version") == args.version, f"Version: {control.get('Version')}")
    depends = control.get("Depends", "")
    check("fonts-liberation" in depends_names(depends), f"Depends: {depends} lacks fonts-liberation")

    listing = output_of(["dpkg-deb", "--contents", str(deb)])
    files = {line.split()[-1].lstrip("."): line.split()[0] for line in listing.splitlines()}
    expected = ["/usr/bin/project1", "/usr/share/applications/project1.desktop"]
    expected += ["/usr/share/metainfo/org.quibpoints.project1.metainfo.xml"]
    expected += [f"/usr/share/icons/hicolor/{n}x{n}/apps/project1.png" for n in ICON_SIZES]
    expected += ["/usr/share/doc/project1/copyright", "/usr/share/man/man6/project1.6.gz"]
    for path in expected:
        check(path in files, f"the package lacks {path}")
    check(files.get("/usr/bin/project1", "").startswith("-rwxr-xr-x"), "project1 mode")
    outside = [path for path, mode in files.items() if mode[0] != "d" and path[:5] != "/usr/"]
    check(not outside, f"files outside /usr: {outside}")

    unpacked = scratch / "unpacked"
    subprocess.run(["dpkg-deb", "--extract", str(deb), str(unpacked)], check=True)
    binary = unpacked / "usr/bin/project1"
    check_hardening(binary)
    # The Qt libraries' package names are the release's own (libqt6core6 on Debian 12,
    # libqt6core6t64 on 13), so they are looked up here rather than written down.
    needed = qt_packages_needed(binary)
    linked = {library.split(".so")[0] for library in needed}
    wanted = {"libQt6Widgets", "libQt6Gui", "libQt6Core"}
    check(wanted <= linked, f"project1 links {sorted(linked)}, not all of {sorted(wanted)}")
    for library, owners in needed.items():
        check(
            owners & depends_names(depends),
            f"project1 links {library} from {sorted(owners)}, which Depends does not name",
        )
    print(f"{deb.name}: {deb.stat().st_size} bytes")
    return finish()


if __name__ == "__main__":
    main()
