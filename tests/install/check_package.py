#!/usr/bin/env python3
"""Builds the Debian package with CPack in a scratch folder and checks its control fields and
contents, and that it depends on the Debian package of every Qt library the program links."""

import argparse
import re
import subprocess
import tempfile
from pathlib import Path

from checklist import ICON_SIZES, check, finish


def output_of(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True, help="CPackConfig.cmake of the build")
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        scratch = Path(folder)
        subprocess.run(
            [args.cpack, "-G", "DEB", "--config", args.config, "-B", folder],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        debs = sorted(scratch.glob("*.deb"))
        if not check(len(debs) == 1, f"cpack made {debs}, not one .deb"):
            return finish()
        deb = debs[0]
        print(output_of(["dpkg-deb", "--info", str(deb)]))

        control = {}
        for line in output_of(["dpkg-deb", "--field", str(deb)]).splitlines():
            if line[:1] not in (" ", "\t") and ":" in line:
                key, _, value = line.partition(":")
                control[key] = value.strip()
        check(control.get("Package") == "project1", f"Package: {control.get('Package')}")
        check(control.get("Version") == args.version, f"Version: {control.get('Version')}")
        architecture = output_of(["dpkg", "--print-architecture"]).strip()
        check(deb.name == f"project1_{args.version}_{architecture}.deb", f"file name {deb.name}")
        depends = control.get("Depends", "")
        wanted = {"libqt6widgets6", "libqt6gui6", "libqt6core6", "fonts-liberation"}
        missing = wanted - depends_names(depends)
        check(not missing, f"Depends: {depends} lacks {sorted(missing)}")

        listing = output_of(["dpkg-deb", "--contents", str(deb)])
        files = {line.split()[-1].lstrip("."): line.split()[0] for line in listing.splitlines()}
        expected = ["/usr/bin/project1", "/usr/share/applications/project1.desktop"]
        expected += ["/usr/share/metainfo/org.quibpoints.project1.metainfo.xml"]
        expected += [f"/usr/share/icons/hicolor/{n}x{n}/apps/project1.png" for n in ICON_SIZES]
        for path in expected:
            check(path in files, f"the package lacks {path}")
        check(files.get("/usr/bin/project1", "").startswith("-rwxr-xr-x"), "project1 mode")
        check(not [path for path in files if not path.startswith("/usr/")], "files outside /usr")

        unpacked = scratch / "unpacked"
        subprocess.run(["dpkg-deb", "--extract", str(deb), str(unpacked)], check=True)
        for library, owners in qt_packages_needed(unpacked / "usr/bin/project1").items():
            check(
                owners & depends_names(depends),
                f"project1 links {library} from {sorted(owners)}, which Depends does not name",
            )
    return finish()


if __name__ == "__main__":
    main()
