"""Generates the C++ source of the InstallManifest record from an edition folder.

Every narrow text becomes code page 936 bytes in the built record; the edition
sources stay UTF-8.
"""
import argparse
import re
import sys

from c_text import c_literal, write_source
from edition import MANIFEST_KEYS, SLOT_TEXT_BYTES, Edition, EditionError, gbk
from edition_checks import check_edition
from product import Product

# The longest value each template variable is expected to take on the
# machines this edition ships to: a 32-bit installer on 64-bit Windows sees
# the program-files folder of 32-bit programs.
LONGEST_VARIABLE_VALUES = {"PROGRAMFILES": "C:\\Program Files (x86)"}

TEMPLATE = re.compile(r"^\{([^{}/\\]+)\}[/\\]([^/\\].*)$")


def slash_form(directory):
    """The install directory as the worker joins entries to it: '/' separators, one trailing '/'."""
    text = directory.replace("\\", "/")
    return text if text.endswith("/") else text + "/"


def inside(relative):
    """Whether a relative '/' path stays inside the folder it is joined to (a trailing '/' allowed)."""
    parts = (relative[:-1] if relative.endswith("/") else relative).split("/")
    return "\\" not in relative and all(part not in ("", ".", "..") for part in parts)


def longest_install_dir(install_dir):
    """The slash form of the longest directory the InstallDir value is expected to resolve to.

    A template is "{NAME}", one separator and a sub-path inside the folder the
    variable names; with anything less the installer would resolve it to a
    directory nobody chose."""
    if not install_dir.startswith("{"):
        return slash_form(install_dir)
    match = TEMPLATE.match(install_dir)
    if not match or not inside(match.group(2).replace("\\", "/")):
        raise EditionError(f"InstallDir {install_dir!r} is not a template of '{{NAME}}', one separator and a sub-path")
    name, sub_path = match.groups()
    if name not in LONGEST_VARIABLE_VALUES:
        raise EditionError(f"InstallDir {install_dir!r}: no longest value is known for {{{name}}}")
    return slash_form(LONGEST_VARIABLE_VALUES[name] + "\\" + sub_path)


def joined_entries(edition):
    """(entry as the worker joins it to the directory, bytes it adds besides, what it is), for every table entry.

    The worker drops one leading '/' of a stale entry, and a trailing '/' names
    a whole folder: "/" alone would delete the install directory, ".." the
    folder above it. A payload name ending in '/' names no file. An install
    command is quoted as one path: two bytes more."""
    for entry in edition.stale_files:
        relative = entry[1:] if entry.startswith("/") else entry
        if not inside(relative):
            raise EditionError(f"stale file {entry!r} does not name a file or folder inside the install directory")
        yield relative, 0, "stale file"
    for row in edition.payload:
        if row.name.endswith("/") or not inside(row.name):
            raise EditionError(f"{row.where}: {row.name!r} does not name a file inside the install directory")
        yield row.name, 0, "payload name"
    for command in edition.values["FirstInstallCommands"] + edition.values["RepeatInstallCommands"]:
        yield command, 2, "install command"


def check_tables(edition, directory):
    """Every entry is sound and, joined with the longest expected directory, fits a slot."""
    room = SLOT_TEXT_BYTES - len(gbk(directory, what="install directory"))
    for text, extra, what in joined_entries(edition):
        if len(gbk(text, what=what)) + extra > room:
            raise EditionError(f"{what} {text!r} does not fit a slot beside the install directory {directory!r} "
                               f"({room} bytes are left)")


def slot_table(name, texts, what):
    rows = ",\n".join("    " + c_literal(gbk(t, what=what)) for t in texts)
    size = max(len(texts), 1)   # a zero-length array is not C++; the count says 0
    return f"const Slot {name}[{size}] = {{\n{rows}\n}};\n"


# The edition's keys that are no field of the record (the build names the
# installer's file by it) or whose field holds more than the key.
NOT_IN_RECORD = ("InstallerName",)


def record_fields(v, site_url, tables):
    """(field, C++ value) for every field of the record, in the header's order.

    Each text and flag of the edition's keys (MANIFEST_KEYS, in the header's
    order) is the field of its name; the lists come after them as tables. The
    record is written with designated initializers: the compiler checks each
    name against manifest/install_manifest.h and the order against its
    declarations, and with -Werror a field left out fails the build."""
    fields = []
    for key, kind in MANIFEST_KEYS.items():
        if key in NOT_IN_RECORD or kind is list:
            continue
        if key == "AgreementPath":  # the record holds the whole address
            fields.append(("AgreementUrl", c_literal(gbk(site_url + v[key], what="agreement URL"))))
        elif kind is bool:
            fields.append((key, "true" if v[key] else "false"))
        else:
            fields.append((key, c_literal(gbk(v[key], what=key))))
    for count_field, field, array, texts, _ in tables:
        fields += [(count_field, str(len(texts))), (field, array)]
    fields.append(("PayloadCarried", "kPayloadCarried"))
    return fields


def generate(edition, site_url, product):
    v = edition.values
    check_edition(edition, product)
    check_tables(edition, longest_install_dir(v["InstallDir"]))
    for field in ("ShortcutName", "DisplayName"):
        gbk(v[field], limit=59 if field == "ShortcutName" else 127, what=field)
    # (count field, table field, array, texts, what each text is)
    tables = [
        ("StaleFileCount", "StaleFiles", "kStaleFiles", edition.stale_files, "stale file"),
        ("UninstallLineCount", "UninstallLines", "kUninstallLines", v["UninstallLines"], "uninstall line"),
        ("FirstInstallCommandCount", "FirstInstallCommands", "kFirstInstallCommands", v["FirstInstallCommands"],
         "install command"),
        ("RepeatInstallCommandCount", "RepeatInstallCommands", "kRepeatInstallCommands", v["RepeatInstallCommands"],
         "install command"),
        ("PayloadCount", "PayloadNames", "kPayloadNames", [r.name for r in edition.payload], "payload name"),
    ]
    out = ["// Generated from the edition data at build time. Do not edit.\n",
           '#include "manifest/install_manifest.h"\n\nnamespace {\n']
    out += [slot_table(array, texts, what) for _, _, array, texts, what in tables]
    carried = ", ".join("false" if r.kind == "none" else "true" for r in edition.payload) or "false"
    out.append(f"const bool kPayloadCarried[] = {{{carried}}};\n")
    out.append("}  // namespace\n\n")
    out.append(f"const char* const kSiteUrl = {c_literal(gbk(site_url, what='site URL'))};\n\n")
    out.append("InstallManifest g_manifest = {\n")
    out += [f"    .{field} = {value},\n" for field, value in record_fields(v, site_url, tables)]
    out.append("};\n")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--product", required=True, help="the product's names (editions/product.json)")
    ap.add_argument("--site-url", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        source = generate(Edition(args.edition), args.site_url, Product(args.product))
    except EditionError as e:
        sys.exit(f"gen_manifest: {e}")
    write_source(args.out, source)


if __name__ == "__main__":
    main()
