"""Generates the digest table of every resource the installer carries.

It reads the generated resource script, so each digest is taken from the very
file the resource compiler puts into the executable: payload files ("IZK"),
the usage-report tool ("EXE"), skin images ("PNG") and the icon group
("ICON"). The installer checks its mapped resources against this table before
any work (engine/resource_check.h).

Digest: XXH3, 64 bits, of the resource's bytes. An icon file becomes one group
resource and one icon resource per image; its digest covers the group header,
each image's directory entry up to the image size (the resource compiler
replaces the file offset by the image's resource id) and each image's bytes,
in the file's order.
"""
import argparse
import os
import re
import struct
import sys

import xxhash

KINDS = {"IZK": "Payload", "EXE": "ReportTool", "PNG": "SkinImage", "ICON": "Icon"}
RESOURCE_LINE = re.compile(r'^(\d+)\s+([A-Z]+)\s+"([^"]*)"$')
ICON_HEADER = struct.Struct("<HHH")
ICON_ENTRY_BYTES = 16   # in the file: 12 bytes the group keeps, then the image's offset
GROUP_ENTRY_KEPT = 12


class DigestError(Exception):
    pass


def icon_parts(data, path):
    """The byte runs of an icon file that the group and icon resources hold."""
    if len(data) < ICON_HEADER.size:
        raise DigestError(f"{path}: too short for an icon")
    _, kind, count = ICON_HEADER.unpack_from(data)
    if kind != 1 or count == 0:
        raise DigestError(f"{path}: not an icon file")
    parts, images = [data[:ICON_HEADER.size]], []
    for i in range(count):
        at = ICON_HEADER.size + i * ICON_ENTRY_BYTES
        if at + ICON_ENTRY_BYTES > len(data):
            raise DigestError(f"{path}: icon entry {i} lies past the end")
        size, offset = struct.unpack_from("<II", data, at + 8)
        if offset + size > len(data):
            raise DigestError(f"{path}: icon image {i} lies past the end")
        parts.append(data[at:at + GROUP_ENTRY_KEPT])
        images.append(data[offset:offset + size])
    return parts + images


def digest(kind, path):
    """(bytes covered, XXH3-64) of one resource's file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise DigestError(f"cannot read {path}: {e.strerror}")
    parts = icon_parts(data, path) if kind == "ICON" else [data]
    h = xxhash.xxh3_64()
    for part in parts:
        h.update(part)
    return sum(len(p) for p in parts), h.intdigest()


def resource_rows(rc_text):
    """(kind, id, path) of every resource line of a generated script."""
    rows = []
    for number, line in enumerate(rc_text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith(("//", "#")):
            continue
        m = RESOURCE_LINE.match(line)
        if not m or m.group(2) not in KINDS:
            raise DigestError(f"line {number}: {line!r} is no resource this table knows")
        rows.append((m.group(2), int(m.group(1)), m.group(3)))
    return rows


def table_source(rows):
    lines = []
    for kind, resource_id, path in rows:
        size, value = digest(kind, path)
        lines.append(f"    {{ResourceKind::{KINDS[kind]}, {resource_id}, {size}u, 0x{value:016x}ull}},")
    return ("// Generated from the resource script at build time. Do not edit.\n"
            '#include "engine/resource_check.h"\n\n'
            "namespace {\n\nconst CarriedResource kCarried[] = {\n" + "\n".join(lines) + "\n};\n\n}  // namespace\n\n"
            "ResourceTable CarriedResources()\n{\n"
            "    return {kCarried, sizeof kCarried / sizeof kCarried[0]};\n}\n")


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--rc", required=True, help="the generated resource script")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        with open(args.rc, encoding="ascii") as f:
            rows = resource_rows(f.read())
        write(args.out, table_source(rows))
    except (DigestError, OSError) as e:
        sys.exit(f"gen_digests: {e}")


if __name__ == "__main__":
    main()
