#!/usr/bin/env python3
"""Fails when a source file includes from a folder above its own layer.

Each folder may include its own headers and those of the folders it builds
on. The table is the README's layout table in code: changing one means
changing the other."""
import pathlib
import re
import sys

# Folder -> the folders below it that it may use.
LAYERS = {
    "base": set(),
    "manifest": {"base"},
    "engine": {"base", "manifest"},
    "system": {"base", "manifest"},
    "install": {"base", "manifest", "engine", "system"},
    "uninstall": {"base", "manifest", "engine", "system", "winfx", "skin"},
    "winfx": {"base"},
    "skin": {"base", "winfx"},
    "pages": {"base", "manifest", "engine", "system", "install", "winfx", "skin"},
    "entry": {"base", "manifest", "engine", "system", "install", "winfx", "skin", "pages"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def violations(root):
    for folder, allowed in LAYERS.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in LAYERS and match.group(1) not in allowed | {folder}:
                    yield f"{source.relative_to(root)}:{number}: {folder}/ may not include {match.group(1)}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(violations(root))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
