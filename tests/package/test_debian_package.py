"""The Debian package, built as the README does (scripts/build-package.sh, debhelper) in a scratch
folder: lintian finds no error and no warning; the control fields, the contents and the hardening
of the binary are as they should be; and it depends on the Debian package of every Qt library the
program links."""

import re
import shutil
import subprocess
from pathlib import Path

import pytest
from common import ICON_SIZES, tool

SOURCE = Path(__file__).resolve().parents[2]


def output_of(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def depends_names(depends):
    """Package names of a Depends field, each alternative counted: 'a (>= 1) | b, c' -> a, b, c."""
    alternatives = re.split(r"[,|]", depends)
    return {re.split(r"[\s(:]", alternative.strip())[0] for alternative in alternatives}


@pytest.fixture(scope="module")
def deb(output, program_version):
    """The package, built once for all the tests here."""
    tool("dpkg-buildpackage", "dpkg-dev")
    scratch = output / "package"
    shutil.rmtree(scratch, ignore_errors=True)
    subprocess.run(["bash", str(SOURCE / "scripts/build-package.sh"), str(scratch)], check=True)
    architecture = output_of(["dpkg", "--print-architecture"]).strip()
    built = scratch / f"project1_{program_version}_{architecture}.deb"
    assert built.is_file(), f"no {built.name} among {sorted(p.name for p in scratch.iterdir())}"
    print(output_of(["dpkg-deb", "--info", str(built)]))
    print(f"{built.name}: {built.stat().st_size} bytes")
    return built


@pytest.fixture(scope="module")
def control(deb):
    fields = {}
    for line in output_of(["dpkg-deb", "--field", str(deb)]).splitlines():
        if line[:1] not in (" ", "\t") and ":" in line:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


@pytest.fixture(scope="module")
def binary(deb):
    unpacked = deb.parent / "unpacked"
    subprocess.run(["dpkg-deb", "--extract", str(deb), str(unpacked)], check=True)
    return unpacked / "usr/bin/project1"


def test_lintian_finds_no_error_or_warning(deb):
    # the tags lintian shows by default, informational ones too; a warning or an error fails
    changes = deb.with_suffix(".changes")
    lintian = subprocess.run(
        [tool("lintian", "lintian"), "--fail-on", "error,warning", "--display-info", str(changes)],
        capture_output=True,
        text=True,
    )
    print("lintian:", lintian.stdout.strip() or "no tags")
    assert lintian.returncode == 0, f"lintian found errors or warnings:\n{lintian.stdout}"


def test_the_control_fields_name_the_program_its_version_and_the_fonts(
    control, program_version
):
    assert control.get("Package") == "project1"
    assert control.get("Version") == program_version
    depends = control.get("Depends", "")
    assert "fonts-liberation" in depends_names(depends), f"Depends: {depends}"


def test_the_manual_page_is_of_this_version(program_version):
    title = (SOURCE / "debian/project1.6").read_text(encoding="utf-8").splitlines()[0]
    assert f'"project1 {program_version}"' in title, f"the manual page's title: {title}"


def test_the_package_holds_the_program_entry_icons_and_documents_under_usr(deb):
    listing = output_of(["dpkg-deb", "--contents", str(deb)])
    files = {line.split()[-1].lstrip("."): line.split()[0] for line in listing.splitlines()}
    expected = ["/usr/bin/project1", "/usr/share/applications/project1.desktop"]
    expected += ["/usr/share/metainfo/org.quibpoints.project1.metainfo.xml"]
    expected += [f"/usr/share/icons/hicolor/{n}x{n}/apps/project1.png" for n in ICON_SIZES]
    expected += ["/usr/share/doc/project1/copyright", "/usr/share/man/man6/project1.6.gz"]
    assert [path for path in expected if path not in files] == [], "the package lacks these"
    assert files["/usr/bin/project1"].startswith("-rwxr-xr-x"), "project1 mode"
    outside = [path for path, mode in files.items() if mode[0] != "d" and path[:5] != "/usr/"]
    assert outside == [], "files outside /usr"


def test_the_program_is_built_with_the_hardening_flags(binary):
    """What dpkg-buildflags' hardening leaves in an executable, read back with readelf."""
    header = output_of(["readelf", "--file-header", "--wide", str(binary)])
    dynamic = output_of(["readelf", "--dynamic", "--wide", str(binary)])
    segments = output_of(["readelf", "--program-headers", "--wide", str(binary)])
    imports = output_of(["readelf", "--dyn-syms", "--wide", str(binary)])
    assert re.search(r"Type:\s+DYN", header) and re.search(r"FLAGS_1.*\bPIE\b", dynamic), "PIE"
    assert "GNU_RELRO" in segments, "no RELRO segment"
    assert re.search(r"\(FLAGS\).*\bBIND_NOW\b", dynamic), "not linked with BIND_NOW"
    assert "__stack_chk_fail" in imports, "not built with the stack protector"
    assert re.search(r"\b__\w+_chk@", imports), "no fortified function: built without fortify?"


def test_the_package_depends_on_the_package_of_each_qt_library_the_program_links(
    binary, control
):
    """The Debian packages that ship the Qt libraries the binary links, found by dpkg -S."""
    dynamic = output_of(["objdump", "-p", str(binary)])
    libraries = re.findall(r"^\s*NEEDED\s+(libQt6\S+)$", dynamic, re.MULTILINE)
    # the Qt libraries' package names are the release's own (libqt6core6 on Debian 12,
    # libqt6core6t64 on 13), so the test asks dpkg rather than naming them
    linked = {library.split(".so")[0] for library in libraries}
    wanted = {"libQt6Widgets", "libQt6Gui", "libQt6Core"}
    assert wanted <= linked, f"{binary.name} links {sorted(linked)}, not all of {sorted(wanted)}"
    depends = depends_names(control.get("Depends", ""))
    for library in libraries:
        result = subprocess.run(["dpkg", "-S", f"*/{library}"], capture_output=True, text=True)
        owners = {line.split(":")[0] for line in result.stdout.splitlines() if ": " in line}
        assert owners, f"no installed Debian package ships {library}"
        assert owners & depends, f"project1 links {library} from {sorted(owners)}, not in Depends"
