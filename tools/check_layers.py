#!/usr/bin/env python3
"""Fails when a source file includes from a folder above its own layer, or
when a folder's library and its includes disagree.

Each folder may include its own headers and those of the folders it builds
on. USES below is the one place the layer order is written: the README's
layout names this check, and every folder's links are checked against it
(--print lists each folder's layer and the folders it may use).

Each folder's library (zk_<folder>, in the folder's CMakeLists.txt) links
exactly the layers its files include: an include whose library is not
linked builds only by accident of link order, and a link nothing includes
is a dependency nobody needs."""
import pathlib
import re
import sys

# Folder -> the folders directly below it that it builds on, bottom first. A
# folder may use those and everything they may use, and nothing else: never a
# folder above it or beside it.
USES = {
    "product": (),
    "base": ("product",),
    "manifest": ("base",),
    "winfx": ("base",),
    "engine": ("manifest",),
    "system": ("manifest",),
    "skin": ("winfx",),
    "install": ("engine", "system"),
    "uninstall": ("engine", "system", "skin"),
    "pages": ("install", "skin"),
    "entry": ("pages",),
}


def below(uses):
    """Folder -> every folder it may use: those it builds on and theirs, down to the bottom.
    A folder that would reach itself makes no layers."""
    reach = {}

    def walk(folder, path):
        if folder in path:
            raise ValueError("the layers go round: " + " -> ".join(path + (folder,)))
        if folder not in reach:
            found = set()
            for used in uses[folder]:
                found |= {used} | walk(used, path + (folder,))
            reach[folder] = found
        return reach[folder]

    for folder in uses:
        walk(folder, ())
    return reach


def layer_numbers(uses):
    """Folder -> its layer: 0 at the bottom, one above the highest folder it builds on."""
    numbers = {}
    for folder in sorted(uses, key=lambda f: len(below(uses)[f])):
        numbers[folder] = 1 + max((numbers[used] for used in uses[folder]), default=-1)
    return numbers


LAYERS = below(USES)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
LINK_COMMAND = re.compile(r"\btarget_link_libraries\s*\(", re.IGNORECASE)
WORD = re.compile(r"[A-Za-z0-9_.+-]+")


def library(folder):
    return f"zk_{folder}"


FOLDER_OF_LIBRARY = {library(folder): folder for folder in LAYERS}


def includes(root, folder):
    """(source, line number, included layer) for each include of another layer."""
    for source in sorted((root / folder).rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in LAYERS and match.group(1) != folder:
                yield source.relative_to(root), number, match.group(1)


def violations(root):
    for folder, allowed in LAYERS.items():
        for source, number, used in includes(root, folder):
            if used not in allowed:
                yield f"{source}:{number}: {folder}/ may not include {used}/"


def without_comments(text):
    """CMake text with its line comments blanked (quoted '#' kept)."""
    kept = []
    for line in text.splitlines():
        quoted = False
        for index, char in enumerate(line):
            if char == '"':
                quoted = not quoted
            elif char == "#" and not quoted:
                line = line[:index]
                break
        kept.append(line)
    return "\n".join(kept)


def link_arguments(text):
    """The argument text of every target_link_libraries call, over as many
    lines as it takes (nested parentheses counted)."""
    for match in LINK_COMMAND.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield text[match.end():end - 1]


def linked_layers(root, folder):
    """The layers whose libraries the folder's library links. A library
    inside a generator expression ($<$<BOOL:X>:zk_engine>) counts as linked."""
    lists = root / folder / "CMakeLists.txt"
    if not lists.exists():
        return set()
    text = without_comments(lists.read_text(encoding="utf-8"))
    linked = set()
    for arguments in link_arguments(text):
        words = WORD.findall(arguments)
        if not words or words[0] != library(folder):
            continue
        for word in words[1:]:
            used = FOLDER_OF_LIBRARY.get(word)
            if used and used != folder:
                linked.add(used)
    return linked


def link_mismatches(root):
    for folder in LAYERS:
        linked = linked_layers(root, folder)
        included = {}
        for source, number, used in includes(root, folder):
            included.setdefault(used, f"{source}:{number}")
        for used, where in sorted(included.items()):
            if used not in linked:
                yield f"{where}: {folder}/ includes {used}/ but {library(folder)} does not link {library(used)}"
        for used in sorted(linked - set(included)):
            yield (f"{folder}/CMakeLists.txt: {library(folder)} links {library(used)}"
                   f" but no file in {folder}/ includes {used}/")


def layer_table(uses):
    """The layers, top first: "<layer> <folder>/ may use <folders>"."""
    numbers, reach = layer_numbers(uses), below(uses)
    rows = sorted(uses, key=lambda f: (-numbers[f], f))
    return [f"{numbers[f]} {f}/ may use " + (" ".join(sorted(u + "/" for u in reach[f])) or "nothing")
            for f in rows]


def main():
    if sys.argv[1:] == ["--print"]:
        print("\n".join(layer_table(USES)))
        return 0
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(violations(root)) + list(link_mismatches(root))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
