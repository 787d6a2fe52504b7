"""The Windows installer under Wine, as a user and an administrator take it: installed quietly for
the user into a fresh prefix, its Start menu entry, uninstall entry and program read back, the
program started from its entry and walked through, an earlier version replaced and an earlier one
refused, and an uninstall that leaves nothing of the program behind."""

import os
import shutil
import subprocess
from pathlib import Path, PureWindowsPath

import pylnk
import pytest
from desktop import WINE_INSTALL
from sheets import SHEETS
from under_wine import own_wine_prefix
from walk import walk_through

ROOT = Path(__file__).resolve().parents[2]
ICON = ROOT / "src/resources/icons/project1.ico"
# as the program's version resource names it
NAME = PUBLISHER = "project1"
# an earlier version's installer, made by the test from the same program
EARLIER_VERSION = "0.0.1"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Windows Installer's "fatal error" (1603), here a launch condition that stopped the install, as
# wine passes it on: a Unix exit status, its low byte
INSTALL_FAILED = 1603 & 0xFF
# Windows takes a path of up to MAX_PATH (260) characters, its end included: a user may keep an
# installer in a folder so deep that its path is 259 characters long. The tests copy the installers
# there, into the user's Downloads on the prefix's drive C:, whatever the depth of the tree that they
# run in: Wine 8.0's msi (Debian 12), removing a product by its code, as a later version's installer
# removes the earlier one, crashes where the product was installed from a folder of Wine's drive Z:
# (the Unix file system) whose path is 133 characters long or more, and its crash dialog then waits
# on the desktop, so the install never ends (docs/windows.md shows it with a bare package).
DEEPEST_PATH = 259
# the folders that a user's Downloads holds the installers in, one name nested in itself
FOLDER_NAME = "KeptInstallers"


@pytest.fixture(scope="module")
def installer(request, program_path, program_version, tmp_path_factory):
    given = request.config.getoption("--installer")
    if given:
        return Path(given).resolve()
    return make_installer(program_path, program_version, tmp_path_factory.mktemp("installer"))


@pytest.fixture(scope="module")
def earlier_installer(program_path, program_version, tmp_path_factory):
    assert version_key(EARLIER_VERSION) < version_key(program_version)
    return make_installer(program_path, EARLIER_VERSION, tmp_path_factory.mktemp("earlier"))


@pytest.fixture
def prefix(desktop, tmp_path):
    """A fresh Wine prefix on the run's desktop, as a user's new Windows account is."""
    with own_wine_prefix(desktop, tmp_path / "wineprefix") as made:
        yield made


def make_installer(program, version, folder):
    installer = folder / f"project1-{version}-win64.msi"
    # a fixed time: the test's installers need no commit's
    subprocess.run(["bash", str(ROOT / "scripts/build-msi.sh"), str(program), str(installer),
                    version], check=True, env=dict(os.environ, SOURCE_DATE_EPOCH="0"),
                   stdin=subprocess.DEVNULL, timeout=WINE_INSTALL)
    return installer


def downloaded(prefix, installers):
    """Copies the installers into a folder of the prefix's user's Downloads, nested so deep that
    the longest installer's Windows path is DEEPEST_PATH characters long; returns the installers'
    Windows paths and the outermost folder made, which the test removes once done, as a user
    deletes a download."""
    length = DEEPEST_PATH - 1 - max(len(installer.name) for installer in installers)
    user = next(path.name for path in (prefix / "drive_c/users").iterdir()
                if path.name != "Public")
    folder = rf"C:\users\{user}\Downloads"
    outermost = None
    while len(folder) < length:
        # a backslash and a name, never a backslash alone at the end
        take = min(length - len(folder), len(FOLDER_NAME) + 1)
        if length - len(folder) - take == 1:
            take -= 1
        folder = rf"{folder}\{FOLDER_NAME[:take - 1]}"
        outermost = outermost or folder
    assert len(folder) == length, folder
    unix_path(prefix, folder).mkdir(parents=True)
    copies = []
    for installer in installers:
        copy = rf"{folder}\{installer.name}"
        shutil.copyfile(installer, unix_path(prefix, copy))
        copies.append(copy)
    assert max(len(copy) for copy in copies) == DEEPEST_PATH
    return copies, unix_path(prefix, outermost)


def version_key(version):
    return tuple(int(number) for number in version.split("."))


def wine(desktop, *command, check=True):
    """Runs a Windows command of the prefix to its end and returns what it printed."""
    done = subprocess.run(["wine", *command], env=desktop.environment, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=WINE_INSTALL)
    if check:
        assert done.returncode == 0, (command, done.returncode, done.stderr[-2000:])
    return done


def msiexec(desktop, *arguments):
    return wine(desktop, "msiexec", *arguments, "/qn", check=False).returncode


def unix_path(prefix, windows_path):
    path = PureWindowsPath(windows_path)
    assert path.drive.upper() == "C:", windows_path
    return prefix.joinpath("drive_c", *path.parts[1:])


def installed_apps(desktop):
    """What Installed apps lists: Wine's uninstaller prints an entry a line, code|||name."""
    listed = wine(desktop, "uninstaller", "--list").stdout.decode(errors="replace")
    return [tuple(line.split("|||")) for line in listed.splitlines() if line.strip()]


def registry_values(desktop, key):
    """The values of a registry key, name to data, or None where there is no such key."""
    done = wine(desktop, "reg", "query", key, check=False)
    if done.returncode != 0:
        return None
    values = {}
    for line in done.stdout.decode(errors="replace").splitlines():
        fields = line.strip().split(None, 2)
        if len(fields) >= 2 and fields[1].startswith("REG_"):
            values[fields[0]] = fields[2] if len(fields) == 3 else ""
    return values


def uninstall_entry(desktop, product_code):
    # Windows keeps a per-user product's entry under HKCU; Wine 8's msi (Debian 12) under HKLM
    for root in ("HKCU", "HKLM"):
        values = registry_values(desktop, rf"{root}\{UNINSTALL}\{product_code}")
        if values is not None:
            return values
    return None


def packed(product_code):
    """A product code as Windows Installer names its registration keys: each group reversed."""
    digits = product_code.strip("{}").replace("-", "")
    return (digits[7::-1] + digits[11:7:-1] + digits[15:11:-1]
            + "".join(digits[i + 1] + digits[i] for i in range(16, 32, 2)))


def prefix_state(desktop, prefix):
    """The prefix's files and registry, read once Wine has written the registry out: the paths
    under drive_c, and each key of the three hives with its lines of values."""
    subprocess.run(["wineserver", "--wait"], env=desktop.environment, timeout=WINE_INSTALL,
                   check=True)
    files = {path.relative_to(prefix).as_posix() for path in (prefix / "drive_c").rglob("*")}
    keys = {}
    for hive in ("system.reg", "user.reg", "userdef.reg"):
        key = None
        for line in (prefix / hive).read_text(errors="replace").splitlines():
            if line.startswith("["):
                key = f"{hive}:{line[1:line.rindex(']')]}"
                keys[key] = set()
            elif key and line and not line.startswith("#"):
                keys[key].add(line)
    return files, keys


# Wine's own churn between two states of a prefix, each ignored for its reason:
# keys that Wine rewrites whenever it starts its display and network drivers (dates, names), and
# that it fills the first time any program draws text (DirectWrite's display settings, the user's
# fonts), where Windows has them from its setup; seen with Wine 8 (Debian 12)
REWRITTEN_BY_WINE = (r"system.reg:System\\CurrentControlSet\\Control\\Class\\",
                     r"system.reg:Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards",
                     r"system.reg:Software\\Microsoft\\Avalon.Graphics\\",
                     r"user.reg:Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts")
# Windows Installer's empty containers, which Windows has from its first install of anything
INSTALLER_CONTAINERS = (r"user.reg:Software\\Microsoft\\Installer\\",
                        r"system.reg:Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\")
# its package cache and per-user folder, where Windows has them from the start too
INSTALLER_FOLDERS = {"drive_c/windows/Installer", "AppData/Roaming/Microsoft/Installer"}


def left_behind(before, after, prefix):
    """What the prefix holds after that it did not before, less Wine's churn."""
    files = [path for path in sorted(after[0] - before[0])
             if not (any(path.endswith(folder) for folder in INSTALLER_FOLDERS)
                     and not any((prefix / path).iterdir()))]
    keys = [key for key in sorted(set(after[1]) | set(before[1]))
            if after[1].get(key) != before[1].get(key)
            and not key.startswith(REWRITTEN_BY_WINE)
            and not (key.startswith(INSTALLER_CONTAINERS) and key not in before[1]
                     and not after[1][key])]
    return files, keys


def mentions_of_the_program(prefix, product_code):
    """Every file name and registry line of the prefix that names the program or its code."""
    found = [path.as_posix() for path in (prefix / "drive_c").rglob("*")
             if "project1" in path.name.lower()]
    for hive in ("system.reg", "user.reg", "userdef.reg"):
        text = (prefix / hive).read_text(errors="replace")
        found += [line for line in text.splitlines()
                  if "project1" in line.lower() or product_code.strip("{}") in line.upper()
                  or packed(product_code) in line.upper()]
    return found


def test_the_installer_asks_for_no_administrator(installer):
    # the summary's word count: 2, compressed files; 8, no elevation needed
    summary = subprocess.run(["msiinfo", "suminfo", str(installer)], capture_output=True,
                             text=True, check=True).stdout
    word_count = int(next(line for line in summary.splitlines()
                          if line.startswith("Source:")).split()[1])
    assert word_count & 8
    # with no ALLUSERS the install is the user's alone, whatever the user's rights
    properties = subprocess.run(["msiinfo", "export", str(installer), "Property"],
                                capture_output=True, text=True, check=True).stdout
    assert "ALLUSERS" not in [line.split("\t")[0] for line in properties.splitlines()]


def shortcuts(prefix):
    """Every shortcut of the prefix. Wine links each user's Desktop to a Unix folder (the home),
    which a walk of the prefix does not follow, so the desktops are looked at too."""
    users = prefix / "drive_c/users"
    return sorted({*(prefix / "drive_c").rglob("*.lnk"), *users.glob("*/Desktop/*.lnk")})


def test_installed_it_has_a_start_menu_entry_and_an_uninstall_entry_and_leaves_nothing(
    desktop, prefix, installer, program_path, program_version, logs, screenshots, references,
    update_references
):
    (deep_installer,), downloads = downloaded(prefix, [installer])
    before = prefix_state(desktop, prefix)
    links_before = shortcuts(prefix)
    assert msiexec(desktop, "/i", deep_installer) == 0

    # one entry in Installed apps, with its name, version, publisher and icon
    apps = installed_apps(desktop)
    assert [name for _, name in apps] == [NAME]
    product_code = apps[0][0]
    entry = uninstall_entry(desktop, product_code)
    assert entry is not None
    assert (entry["DisplayName"], entry["DisplayVersion"], entry["Publisher"]) == (
        NAME, program_version, PUBLISHER)
    # registered for this user alone; Installed apps shows the icon registered with it
    registration = registry_values(
        desktop, rf"HKCU\Software\Microsoft\Installer\Products\{packed(product_code)}")
    assert registration is not None, "not registered for the user"
    assert unix_path(prefix, registration["ProductIcon"]).read_bytes() == ICON.read_bytes()

    # one new shortcut, in the user's Start menu, named as the program, to the program's file
    added = [link for link in shortcuts(prefix) if link not in links_before]
    start_menu = "AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    assert [link.relative_to(prefix).as_posix().split("/", 3)[-1] for link in added] == [
        f"{start_menu}/{NAME}.lnk"]
    link = pylnk.file()
    link.open(str(added[0]))
    target = PureWindowsPath(link.local_path)
    assert target.parts[-5:] == ("AppData", "Local", "Programs", "project1", "project1.exe")
    assert unix_path(prefix, target).read_bytes() == program_path.read_bytes()
    assert PureWindowsPath(link.working_directory) == target.parent
    assert link.icon_location, "the shortcut has no icon of its own"
    assert unix_path(prefix, link.icon_location).read_bytes() == ICON.read_bytes()
    assert link.icon_index == 0

    # what Installed apps and the Start menu show, for a person to look at
    start_menu_folder = added[0].parent
    (logs / "installed.txt").write_text(
        "wine uninstaller --list:\n" + "".join(f"  {code} {name}\n" for code, name in apps)
        + f"uninstall entry: {entry}\n"
        + f"{start_menu_folder.relative_to(prefix)}:\n"
        + "".join(f"  {path.name}\n" for path in sorted(start_menu_folder.iterdir()))
        + f"shortcut: {link.local_path} in {link.working_directory}, icon {link.icon_location}\n")

    # the program, started as the entry starts it, walked through to its result
    sheet = SHEETS[0]
    with desktop.start(["wine", link.local_path], logs / "installed-program.log") as program:
        walk_through(desktop, program, sheet, references, update_references,
                     screenshots / f"installed-result-{sheet.name}.png")

    assert msiexec(desktop, "/x", deep_installer) == 0
    assert installed_apps(desktop) == []
    shutil.rmtree(downloads)
    after = prefix_state(desktop, prefix)
    with open(logs / "installed.txt", "a") as notes:
        notes.write(f"after the uninstall, new in the prefix: {sorted(after[0] - before[0])}\n"
                    f"{start_menu_folder.relative_to(prefix)}: "
                    f"{sorted(path.name for path in start_menu_folder.iterdir())}\n")
    assert left_behind(before, after, prefix) == ([], [])
    assert mentions_of_the_program(prefix, product_code) == []


def test_a_later_version_replaces_an_earlier_one_and_an_earlier_one_is_refused(
    desktop, prefix, installer, earlier_installer, program_path, program_version
):
    (earlier, later), downloads = downloaded(prefix, [earlier_installer, installer])
    before = prefix_state(desktop, prefix)
    assert msiexec(desktop, "/i", earlier) == 0
    assert [name for _, name in installed_apps(desktop)] == [NAME]

    assert msiexec(desktop, "/i", later) == 0
    apps = installed_apps(desktop)
    assert [name for _, name in apps] == [NAME], "the earlier version is listed still"
    product_code = apps[0][0]
    assert uninstall_entry(desktop, product_code)["DisplayVersion"] == program_version
    program = prefix / "drive_c/users"
    installed = list(program.glob("*/AppData/Local/Programs/project1/*"))
    assert [path.name for path in installed] == ["project1.exe"]
    assert installed[0].read_bytes() == program_path.read_bytes()

    # the earlier one, started over the later, stops at its launch condition and changes nothing
    assert msiexec(desktop, "/i", earlier) == INSTALL_FAILED
    assert installed_apps(desktop) == apps
    assert uninstall_entry(desktop, product_code)["DisplayVersion"] == program_version

    assert msiexec(desktop, "/x", later) == 0
    shutil.rmtree(downloads)
    assert left_behind(before, prefix_state(desktop, prefix), prefix) == ([], [])
    assert mentions_of_the_program(prefix, product_code) == []
