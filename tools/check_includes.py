#!/usr/bin/env python3
"""Fails when a source file's includes are not in the order .clang-format
gives them (each block separated by blank lines sorted, <windows.h> before
the other Windows headers). Only the lines from the first include to the last
are judged: the rest of a file keeps the layout it was written with.

    check_includes.py [ROOT]   lists each file whose includes are out of order"""
import concurrent.futures
import os
import pathlib
import subprocess
import sys

FORMATTER = "clang-format"
SOURCE_FOLDERS = ("base", "bench", "engine", "entry", "install", "manifest", "pages", "product", "skin", "standins",
                  "system", "tests", "uninstall", "winfx")


def include_lines(text):
    """(first, last) line numbers from 1 of the includes; None when there are none."""
    numbers = [n for n, line in enumerate(text.splitlines(), 1) if line.startswith("#include")]
    return (numbers[0], numbers[-1]) if numbers else None


def sorted_text(path, text, first, last):
    run = subprocess.run([FORMATTER, "--style=file", f"--assume-filename={path}", f"--lines={first}:{last}"],
                         input=text, capture_output=True, text=True, check=True)
    return run.stdout


def out_of_order(path):
    text = path.read_text(encoding="utf-8")
    lines = include_lines(text)
    return bool(lines) and sorted_text(path, text, *lines) != text


def unsorted(root):
    """The sources below ROOT whose includes the formatter would reorder."""
    paths = [path for folder in SOURCE_FOLDERS for path in sorted((root / folder).rglob("*"))
             if path.suffix in (".h", ".cpp")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        verdicts = list(pool.map(out_of_order, paths))
    return [path.relative_to(root) for path, verdict in zip(paths, verdicts) if verdict]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = unsorted(root)
    for path in found:
        print(f"{path}: includes out of order ({FORMATTER} -i --lines=... sorts them)", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
