"""Generates the C++ source of the InstallManifest record from an edition folder.

Every narrow text becomes code page 936 bytes in the built record; the edition
sources stay UTF-8.
"""
import argparse
import os
import sys

from edition import Edition, EditionError, gbk


def c_literal(data):
    """A C string literal holding exactly these bytes (octal escapes never run on)."""
    out = []
    for b in data:
        ch = chr(b)
        if 0x20 <= b < 0x7F and ch not in '"\\?':
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def slot_table(name, texts, what):
    rows = ",\n".join("    " + c_literal(gbk(t, what=what)) for t in texts)
    size = max(len(texts), 1)   # a zero-length array is not C++; the count says 0
    return f"const Slot {name}[{size}] = {{\n{rows}\n}};\n"


def generate(edition, site_url):
    v = edition.values
    for field in ("ShortcutName", "DisplayName"):
        gbk(v[field], limit=59 if field == "ShortcutName" else 127, what=field)
    text = lambda field: c_literal(gbk(v[field], what=field))
    flag = lambda field: "true" if v[field] else "false"
    tables = [
        ("kStaleFiles", edition.stale_files, "stale file"),
        ("kUninstallLines", v["UninstallLines"], "uninstall line"),
        ("kFirstInstallCommands", v["FirstInstallCommands"], "install command"),
        ("kRepeatInstallCommands", v["RepeatInstallCommands"], "install command"),
        ("kPayloadNames", [r.name for r in edition.payload], "payload name"),
    ]
    out = ["// Generated from the edition data at build time. Do not edit.\n",
           '#include "manifest/install_manifest.h"\n\nnamespace {\n']
    out += [slot_table(*t) for t in tables]
    out.append("}  // namespace\n\n")
    out.append(f"const char* const kSiteUrl = {c_literal(gbk(site_url, what='site URL'))};\n\n")
    count = lambda i: len(tables[i][1])
    out.append(f"""InstallManifest g_manifest = {{
    {flag('CreateShortcuts')},
    {text('InstallDir')},
    {text('InstallSubdirName')},
    {text('WindowTitle')},
    {c_literal(gbk(site_url + v['AgreementPath'], what='agreement URL'))},
    {text('DisplayName')},
    {text('ShortcutName')},
    {text('StartInstallReport')},
    {text('CancelInstallReport')},
    {text('QuickInstallReport')},
    {flag('RunAtStartup')},
    {flag('LaunchAfterInstall')},
    {text('UninstallProgram')},
    {text('QuietUninstallCommand')},
    {count(0)}, kStaleFiles,
    {count(1)}, kUninstallLines,
    {count(2)}, kFirstInstallCommands,
    {count(3)}, kRepeatInstallCommands,
    {count(4)}, kPayloadNames,
}};
""")
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--site-url", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        source = generate(Edition(args.edition), args.site_url)
    except EditionError as e:
        sys.exit(f"gen_manifest: {e}")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write(source)


if __name__ == "__main__":
    main()
