"""Generates the table of every resource the installer carries.

It reads the generated resource script, so each digest is taken from the very
file the resource compiler puts into the executable: payload files ("IZK"),
the usage-report tool ("EXE"), skin images ("PNG") and the icon ("ICON"), and
the edition's payload rows, so that a row without content gets a row too: one
whose id must carry nothing. The installer checks its mapped resources
against this table before any work (engine/resource_check.h).

Digest: XXH3, 64 bits, of the resource's bytes. An icon file becomes one group
resource and one icon resource per image, each a row of its own: the group's
bytes are what the resource compiler makes of the file's directory (below).
"""
import argparse
import os
import re
import struct
import sys

import xxhash

from edition import Edition, EditionError

# The carried types: the script's word -> the type as the check looks it up
# and the word of its trace line. A new carried kind is a row here and its
# lines in tools/gen_resources.py.
KINDS = {
    "IZK": ('L"IZK"', "payload"),
    "EXE": ('L"EXE"', "report-tool"),
    "PNG": ('L"PNG"', "skin-image"),
}
ICON_GROUP = ("MAKEINTRESOURCEW(14)", "icon")        # RT_GROUP_ICON, the script's ICON line
ICON_IMAGE = ("MAKEINTRESOURCEW(3)", "icon-image")   # RT_ICON, one per image of the file
PAYLOAD = "IZK"
RESOURCE_LINE = re.compile(r'^(\d+)\s+([A-Z]+)\s+"([^"]*)"$')
ICON_HEADER = struct.Struct("<HHH")
ICON_ENTRY_BYTES = 16   # in the file: 12 bytes the group keeps, then the image's offset
GROUP_ENTRY_KEPT = 12


class DigestError(Exception):
    pass


def icon_resources(data, path, first_image_id):
    """The group resource's bytes and the images' of an icon file. The resource
    compiler keeps the file's header and each entry's first 12 bytes, puts the
    image's resource id (numbered from 1 in the script's order) where the file
    had its offset, and makes each image a resource of its own."""
    if len(data) < ICON_HEADER.size:
        raise DigestError(f"{path}: too short for an icon")
    _, kind, count = ICON_HEADER.unpack_from(data)
    if kind != 1 or count == 0:
        raise DigestError(f"{path}: not an icon file")
    group, images = data[:ICON_HEADER.size], []
    for i in range(count):
        at = ICON_HEADER.size + i * ICON_ENTRY_BYTES
        if at + ICON_ENTRY_BYTES > len(data):
            raise DigestError(f"{path}: icon entry {i} lies past the end")
        size, offset = struct.unpack_from("<II", data, at + 8)
        if offset + size > len(data):
            raise DigestError(f"{path}: icon image {i} lies past the end")
        group += data[at:at + GROUP_ENTRY_KEPT] + struct.pack("<H", first_image_id + i)
        images.append(data[offset:offset + size])
    return group, images


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise DigestError(f"cannot read {path}: {e.strerror}")


def resource_lines(rc_text):
    """(kind, id, path) of every resource line of a generated script."""
    lines = []
    for number, line in enumerate(rc_text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith(("//", "#")):
            continue
        m = RESOURCE_LINE.match(line)
        if not m or (m.group(2) not in KINDS and m.group(2) != "ICON"):
            raise DigestError(f"line {number}: {line!r} is no resource this table knows")
        lines.append((m.group(2), int(m.group(1)), m.group(3)))
    return lines


def carried_rows(lines):
    """(type, word, id, carried, bytes) of every resource the script carries."""
    rows, next_image_id = [], 1
    for kind, resource_id, path in lines:
        data = read(path)
        if kind != "ICON":
            rows.append((*KINDS[kind], resource_id, True, data))
            continue
        group, images = icon_resources(data, path, next_image_id)
        rows.append((*ICON_GROUP, resource_id, True, group))
        rows += [(*ICON_IMAGE, next_image_id + i, True, image) for i, image in enumerate(images)]
        next_image_id += len(images)
    return rows


def absent_rows(lines, payload):
    """The rows of payload rows without content; fails unless the script
    carries exactly the payload rows with content."""
    scripted = {resource_id for kind, resource_id, _ in lines if kind == PAYLOAD}
    rows = []
    for row in payload:
        if row.kind == "none":
            if row.resource_id in scripted:
                raise DigestError(f"payload row {row.index} carries nothing, yet the script has resource {row.resource_id}")
            rows.append((*KINDS[PAYLOAD], row.resource_id, False, b""))
        elif row.resource_id not in scripted:
            raise DigestError(f"payload row {row.index} has no resource {row.resource_id} in the script")
    strays = scripted - {row.resource_id for row in payload}
    if strays:
        raise DigestError(f"the script's payload resource {min(strays)} is no payload row")
    return rows


def table_source(rows):
    lines = [f"    {{{type_}, L\"{word}\", {resource_id}, {'true' if carried else 'false'}, {len(data)}u, "
             f"0x{xxhash.xxh3_64_intdigest(data) if carried else 0:016x}ull}},"
             for type_, word, resource_id, carried, data in rows]
    return ("// Generated from the resource script and the payload rows at build time. Do not edit.\n"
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
    ap.add_argument("--edition", required=True, help="the edition's data folder")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        with open(args.rc, encoding="ascii") as f:
            lines = resource_lines(f.read())
        rows = carried_rows(lines) + absent_rows(lines, Edition(args.edition).payload)
        write(args.out, table_source(rows))
    except (DigestError, EditionError, OSError) as e:
        sys.exit(f"gen_digests: {e}")


if __name__ == "__main__":
    main()
