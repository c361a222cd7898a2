"""Generates edition_under_test.h: what the end-to-end tests expect of one edition.

The tests read the edition's names, rows, report arguments and counts from
here, never from literals, so the same tests run on every edition. Wide texts
are the UTF-16 the installer converts its code page 936 texts to; narrow
texts are the code page 936 bytes of the record.
"""
import argparse
import os
import sys

from edition import Edition, EditionError, gbk
from gen_manifest import c_literal, joined_entries
from product import LINK_FOLDERS, Product

HEADER = """// Generated from the edition data at build time. Do not edit.
#pragma once
#include <cstddef>

namespace edition_under_test {
"""


def wide(text):
    """A wide literal of exactly this text (non-ASCII as \\u escapes, which never run on)."""
    out = []
    for ch in text:
        if 0x20 <= ord(ch) < 0x7F and ch not in '"\\?':
            out.append(ch)
        else:
            out.append("\\u%04x" % ord(ch) if ord(ch) <= 0xFFFF else "\\U%08x" % ord(ch))
    return 'L"' + "".join(out) + '"'


def wide_table(name, texts):
    rows = "".join(f"    {wide(t)},\n" for t in texts)
    return f"inline constexpr const wchar_t* {name}[] = {{\n{rows}    nullptr}};\n" \
           f"inline constexpr std::size_t {name}Count = {len(texts)};\n"


def links_table(product, values):
    """The product's links with the edition's names filled in, in table order."""
    rows = "".join(f"    {{LinkPlace::{link.folder}, {wide(link.name)}, {wide(link.target)}, "
                   f"{wide(link.arguments)}}},\n" for link in product.edition_links(values))
    return (f"enum class LinkPlace {{ {', '.join(LINK_FOLDERS)} }};\n"
            "// A link: where, its file name, the file it starts in the install directory, its arguments.\n"
            "struct Link {\n    LinkPlace place;\n    const wchar_t* name;\n    const wchar_t* target;\n"
            "    const wchar_t* arguments;\n};\n"
            f"inline constexpr Link kLinks[] = {{\n{rows}}};\n")


def generate(edition, installer_name, product):
    v = edition.values
    channel = v["UninstallLines"][0].partition("/")[0]
    texts = [("kEditionName", os.path.basename(os.path.normpath(edition.folder))),
             ("kInstallerFileName", installer_name + ".exe"),
             ("kChannel", channel), ("kVersion", edition.version)]
    texts += [(f"k{field}", v[field]) for field in (
        "InstallDir", "InstallSubdirName", "WindowTitle", "DisplayName", "ShortcutName", "StartInstallReport",
        "CancelInstallReport", "QuickInstallReport", "UninstallProgram", "QuietUninstallCommand")]
    out = [HEADER]
    out += [f"inline constexpr const wchar_t {name}[] = {wide(text)};\n" for name, text in texts]
    out.append("// Code page 936 bytes, as the record and uninstall.dat hold them.\n")
    for field in ("DisplayName", "ShortcutName"):
        out.append(f"inline constexpr const char k{field}Ansi[] = {c_literal(gbk(v[field]))};\n")
    rows = "".join(f"    {c_literal(gbk(line))},\n" for line in v["UninstallLines"])
    out.append(f"inline constexpr const char* kUninstallLinesAnsi[] = {{\n{rows}    nullptr}};\n")
    out.append(f"inline constexpr bool kLaunchAfterInstall = {'true' if v['LaunchAfterInstall'] else 'false'};\n")
    out.append(f"inline constexpr bool kRunAtStartup = {'true' if v['RunAtStartup'] else 'false'};\n")
    out.append(links_table(product, v))
    out.append(wide_table("kStaleFiles", edition.stale_files))
    out.append(wide_table("kUninstallLines", v["UninstallLines"]))
    out.append(wide_table("kFirstInstallCommands", v["FirstInstallCommands"]))
    out.append(wide_table("kRepeatInstallCommands", v["RepeatInstallCommands"]))
    out.append(wide_table("kPayloadNames", [row.name for row in edition.payload]))
    carried = ", ".join("true" if row.kind != "none" else "false" for row in edition.payload)
    out.append(f"// Whether payload row i travels as a resource (rows without one install as empty files).\n"
               f"inline constexpr bool kPayloadCarried[] = {{{carried}}};\n")
    longest = max(len(gbk(text)) + extra for text, extra, _ in joined_entries(edition))
    out.append("// The most bytes any table entry adds to the install directory when the worker joins it.\n"
               f"inline constexpr std::size_t kLongestJoinedEntry = {longest};\n")
    out.append("}  // namespace edition_under_test\n")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--installer-name", required=True)
    ap.add_argument("--product", required=True, help="the product's names (editions/product.json)")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        text = generate(Edition(args.edition), args.installer_name, Product(args.product))
    except EditionError as e:
        sys.exit(f"gen_test_edition: {e}")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
