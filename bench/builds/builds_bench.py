#!/usr/bin/python3
"""What the static Qts cost: each one's configure and build time as its build recorded them, its
installed size, and the weight of the Windows program built with it, beside the web page's core
(its .wasm raw and compressed), with what the largest parts of each are: the .wasm's code and
data, and in either the fonts and PNG pictures it carries.

    /usr/bin/python3 bench/builds/builds_bench.py [--cache DIR] [--exe FILE] [--wasm FILE]

The times are those of the Qt's one build, on the machine and under the load it had then; each
Qt's folder keeps its record (project1-qt-build.txt) and its logs. The page's time to first paint
is bench/web/page_bench.py's.
"""

import argparse
import gzip
import os
import struct
from pathlib import Path

try:
    import brotli
except ImportError:
    brotli = None


def default_cache():
    return Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "project1"


def qt_builds(cache):
    """(folder name, {field: value}) for every Qt built into the cache, oldest first."""
    records = sorted(cache.glob("qt-*/project1-qt-build.txt"), key=lambda path: path.stat().st_mtime)
    for record in records:
        lines = record.read_text().splitlines()
        fields = {"source": lines[0]}
        for line in lines[1:]:
            name, _, value = line.partition(": ")
            fields[name] = value
        options = fields.get("options", "").split()
        fields["features off"] = str(sum(option.startswith("-no-feature-") for option in options))
        yield record.parent.name, fields


def weights(path):
    data = path.read_bytes()
    row = [f"{len(data):>10} bytes", f"gzip -9 {gz(data):>9}"]
    if brotli:
        row.append(f"brotli -11 {len(brotli.compress(data, quality=11)):>9}")
    return "  ".join(row)


def leb128(data, at):
    """The unsigned LEB128 number at `at`, and where it ends."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def wasm_sections(data):
    """{section id: bytes} of a WebAssembly module."""
    sections = {}
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb128(data, at + 1)
        sections[kind] = data[at : at + size]
        at += size
    return sections


def wasm_memory(data_section):
    """The program's initial memory as its data section fills it. The linker leaves long runs of
    zeros out of the segments, so a file stored in the program is whole only here."""
    count, at = leb128(data_section, 0)
    segments = []
    for _ in range(count):
        flags, at = leb128(data_section, at)
        if flags != 0:  # a passive segment has no place in memory of its own
            raise ValueError("passive data segment")
        offset, at = leb128(data_section, at + 1)  # i32.const OFFSET end
        size, at = leb128(data_section, at + 1)
        segments.append((offset, data_section[at : at + size]))
        at += size
    memory = bytearray(max((offset + len(bytes_) for offset, bytes_ in segments), default=0))
    for offset, bytes_ in segments:
        memory[offset : offset + len(bytes_)] = bytes_
    return bytes(memory)


def stored_pngs(data):
    """The PNG pictures stored whole in `data`, each as its bytes."""
    signature = b"\x89PNG\r\n\x1a\n"
    at = data.find(signature)
    while at >= 0:
        end = at + len(signature)
        while end + 8 <= len(data):
            length, kind = struct.unpack(">I4s", data[end : end + 8])
            end += 12 + length
            if kind == b"IEND" or end > len(data):
                break
        if end <= len(data) and data[end - 8 : end - 4] == b"IEND":
            yield data[at:end]
            at = data.find(signature, end)
        else:
            at = data.find(signature, at + 1)


def stored_fonts(data):
    """(family, bytes) of each TrueType font stored whole in `data`."""
    at = data.find(b"\x00\x01\x00\x00")
    while at >= 0:
        font = None
        tables = struct.unpack(">H", data[at + 4 : at + 6])[0] if at + 12 <= len(data) else 0
        directory = data[at + 12 : at + 12 + 16 * tables]
        if 4 <= tables <= 64 and len(directory) == 16 * tables:
            entries = [struct.unpack(">4sIII", directory[i : i + 16])
                       for i in range(0, len(directory), 16)]
            if all(0x20 <= byte < 0x7F for tag, *_ in entries for byte in tag):
                end = max(offset + length for _, _, offset, length in entries)
                names = {tag: (offset, length) for tag, _, offset, length in entries}
                if at + end <= len(data) and b"name" in names:
                    font = data[at : at + end]
                    yield font_family(font, *names[b"name"]), font
        at = data.find(b"\x00\x01\x00\x00", at + (len(font) if font else 1))


def font_family(font, offset, length):
    """The family name in a font's name table (name 1), or "?"."""
    table = font[offset : offset + length]
    try:
        count, strings = struct.unpack(">2H", table[2:6])
        for i in range(count):
            record = table[6 + 12 * i : 18 + 12 * i]
            platform, _, _, name, size, start = struct.unpack(">6H", record)
            if name == 1:
                text = table[strings + start : strings + start + size]
                return text.decode("utf-16-be" if platform in (0, 3) else "latin-1", "replace")
    except struct.error:  # a name table cut short
        pass
    return "?"


def gz(data):
    return len(gzip.compress(data, 9))


def contents(label, path):
    """Lines naming the largest parts of a program: its code and data (a .wasm) and the fonts and
    PNG pictures stored in it, each raw and gzip -9."""
    data = path.read_bytes()
    rows = []
    stored = data
    if data[:4] == b"\x00asm":
        sections = wasm_sections(data)
        rows.append(("code", sections.get(10, b"")))
        rows.append(("data", sections.get(11, b"")))
        stored = wasm_memory(sections.get(11, b"\x00"))
    for family, font in sorted(stored_fonts(stored), key=lambda item: -len(item[1])):
        rows.append((f"font {family}", font))
    pngs = list(stored_pngs(stored))
    rows.append((f"{len(pngs)} PNG pictures", b"".join(pngs)))
    lines = [f"{label:>16} holds:"]
    for name, part in rows:
        lines.append(f"  {name:>28}: {len(part):>10} bytes  gzip -9 {gz(part):>9}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", type=Path, default=default_cache())
    parser.add_argument("--exe", type=Path, default=Path("build/win64/project1.exe"))
    parser.add_argument("--wasm", type=Path, default=Path("build/web/project1-core.wasm"))
    options = parser.parse_args()

    for name, fields in qt_builds(options.cache):
        print(name)
        for field in ("source", "features off", "configure", "build", "installed size"):
            print(f"  {field:>14}: {fields.get(field, '(not recorded)')}")
    programs = (("Windows program", options.exe), ("web page's core", options.wasm))
    for label, path in programs:
        print(f"{label:>16}: " + (weights(path) if path.exists() else f"{path} is not built"))
    for label, path in programs:
        if path.exists():
            print("\n".join(contents(label, path)))


if __name__ == "__main__":
    main()
