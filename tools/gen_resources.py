"""Generates the installer's resource script and the payload filler files.

Payload rows of kind bytes:N become deterministic files of N bytes (the same
bytes on every machine); rows of kind program:NAME take a program built by
this project; rows of kind file:NAME take the edition's own file
(editions/NAME/files/FILE); rows of kind none carry no resource at all.

With --art-only it writes a script of the dialog templates and the artwork
alone (skin images and icon), for test programs that show the skin.
"""
import argparse
import os
import random
import sys

from edition import Edition, EditionError

TEXT_SUFFIXES = (".txt", ".ini", ".xml", ".inf", ".manifest")
WORDS = ["node", "route", "game", "area", "port", "cafe", "proxy", "udp", "tcp", "dns", "zone", "line"]


def filler(name, size):
    """Deterministic content for a payload row: text-like for text files, noise otherwise."""
    rng = random.Random(name)
    if not name.lower().endswith(TEXT_SUFFIXES):
        return rng.randbytes(size)
    lines, length = [], 0
    while length < size:
        line = "%s_%d=%d.%d.%d.%d,%s\r\n" % (rng.choice(WORDS), rng.randrange(10000), rng.randrange(256),
                                            rng.randrange(256), rng.randrange(256), rng.randrange(256),
                                            rng.choice(WORDS))
        lines.append(line)
        length += len(line)
    return "".join(lines).encode("ascii")[:size]


def write_if_changed(path, data):
    if os.path.exists(path) and os.path.getsize(path) == len(data):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Editions built side by side share the filler files: one is never seen half written.
    temporary = f"{path}.{os.getpid()}.tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def rc_path(path):
    return '"' + os.path.abspath(path).replace("\\", "/") + '"'


def art_lines(edition):
    return [f"{art_id} {kind} {rc_path(edition.art_path(file_name))}" for art_id, kind, file_name in edition.art]


def resource_lines(edition, payload_dir, programs):
    lines = art_lines(edition)
    lines.append(f"3001 EXE {rc_path(programs['report'])}")
    for row in edition.payload:
        if row.kind == "none":
            continue
        if row.kind == "program":
            if row.arg not in programs:
                raise EditionError(f"{row.where} names program {row.arg!r}, which the build did not pass")
            source = programs[row.arg]
        elif row.kind == "file":
            source = edition.file_path(row.arg)
            if not os.path.isfile(source):
                raise EditionError(f"{row.where} names file {row.arg!r}, which the edition lacks")
        else:
            if not row.arg.isdigit():
                raise EditionError(f"{row.where}: bytes:{row.arg} is no size")
            # The bytes follow from the name and the size alone: editions share one file per both.
            source = os.path.join(payload_dir, str(int(row.arg)), row.name)
            write_if_changed(source, filler(row.name, int(row.arg)))
        lines.append(f"{row.resource_id} IZK {rc_path(source)}")
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--payload-dir")
    ap.add_argument("--art-only", action="store_true")
    ap.add_argument("--out", required=True)
    ap.add_argument("--program", action="append", default=[], metavar="NAME=PATH")
    args = ap.parse_args()
    programs = dict(p.split("=", 1) for p in args.program)
    if not args.art_only and not args.payload_dir:
        ap.error("--payload-dir is needed unless --art-only is given")
    try:
        edition = Edition(args.edition)
        lines = art_lines(edition) if args.art_only else resource_lines(edition, args.payload_dir, programs)
    except EditionError as e:
        sys.exit(f"gen_resources: {e}")
    base = "dialog_templates.rc" if args.art_only else "installer_base.rc"
    text = ("// Generated from the edition data at build time. Do not edit.\n"
            f"#include <windows.h>\n#include \"{base}\"\n\n" + "\n".join(lines) + "\n")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
