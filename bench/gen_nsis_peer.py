"""Writes the NSIS script of the install benchmark's peer.

The peer is what an established installer does with the same payload when told
not to compress: NSIS stored mode, 64-bit Unicode stub, silent, writing the
edition's 146 files (a row without a resource becomes an empty file, as in the
installer), one uninstall key and one Start-menu shortcut. Its integrity check
is off, since the installer under measure reads its payload unchecked too.
The bytes of each file are those the installer carries: the sources named by
the installer's generated resource script. With --wizard the same peer shows
the Modern UI 2 wizard (welcome, directory and progress pages) instead: the
yardstick of the wizard benchmark's start-up time.
"""
import argparse
import ntpath
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from edition import Edition, EditionError  # noqa: E402

PEER_NAME = "ZelkorNsisPeer"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + PEER_NAME
RESOURCE_LINE = re.compile(r'^(\d+) IZK "(.*)"$')


def payload_sources(resource_script):
    """Resource id -> source file of every "IZK" line of the installer's resource script."""
    sources = {}
    with open(resource_script, encoding="ascii") as f:
        for line in f:
            m = RESOURCE_LINE.match(line.strip())
            if m:
                sources[int(m.group(1))] = m.group(2)
    return sources


def escaped(text):
    """Text in which NSIS sees no variable."""
    return text.replace("$", "$$")


def quoted(text):
    """A double-quoted NSIS string in which $ still names variables."""
    return '"' + text.replace('"', '$\\"') + '"'


def literal(text):
    """A double-quoted NSIS string taken as it is (file names and paths of the build)."""
    return quoted(escaped(text))


# The wizard peer's pages: the Modern UI's welcome, directory and progress pages.
WIZARD_PAGES = [
    '!include "MUI2.nsh"',
    "!insertmacro MUI_PAGE_WELCOME",
    "!insertmacro MUI_PAGE_DIRECTORY",
    "!insertmacro MUI_PAGE_INSTFILES",
    '!insertmacro MUI_LANGUAGE "SimpChinese"',
]


def script_lines(edition, sources, empty_file, out_exe, wizard=False):
    lines = [
        "Unicode true",
        "Target amd64-unicode",
        "SetCompress off",
        "CRCCheck off",
        *(WIZARD_PAGES if wizard else ["SilentInstall silent"]),
        "RequestExecutionLevel admin",
        f"Name {PEER_NAME}",
        f"OutFile {literal(out_exe)}",
        rf'InstallDir "C:\{PEER_NAME}"',
        "Section",
    ]
    current_dir = None
    for row in edition.payload:
        if row.kind == "none":
            source = empty_file
        elif row.resource_id in sources:
            source = sources[row.resource_id]
        else:
            raise EditionError(f"payload row {row.index} ({row.name}) has no resource in the resource script")
        directory, name = ntpath.split(row.name.replace("/", "\\"))
        if directory != current_dir:
            lines.append("  SetOutPath " + quoted("$INSTDIR" + ("\\" + escaped(directory) if directory else "")))
            current_dir = directory
        lines.append(f"  File {literal('/oname=' + name)} {literal(source)}")
    lines += [
        "  SetShellVarContext all",
        f"  WriteRegStr HKLM {quoted(UNINSTALL_KEY)} DisplayName {quoted(PEER_NAME)}",
        f"  WriteRegStr HKLM {quoted(UNINSTALL_KEY)} UninstallString " + quoted('"$INSTDIR\\Uninstall.exe"'),
        f"  WriteRegStr HKLM {quoted(UNINSTALL_KEY)} DisplayIcon " + quoted("$INSTDIR\\zelkor.exe"),
        f"  WriteRegStr HKLM {quoted(UNINSTALL_KEY)} InstallLocation " + quoted("$INSTDIR"),
        "  CreateDirectory " + quoted(f"$SMPROGRAMS\\{PEER_NAME}"),
        "  CreateShortcut " + quoted(f"$SMPROGRAMS\\{PEER_NAME}\\{PEER_NAME}.lnk") + " "
        + quoted("$INSTDIR\\zelkor.exe"),
        "SectionEnd",
    ]
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--resource-script", required=True)
    ap.add_argument("--empty-file", required=True, help="written empty; the source of rows without a resource")
    ap.add_argument("--out-exe", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--wizard", action="store_true", help="a Modern UI 2 wizard instead of a silent installer")
    args = ap.parse_args()
    open(args.empty_file, "wb").close()
    try:
        lines = script_lines(Edition(args.edition), payload_sources(args.resource_script),
                             os.path.abspath(args.empty_file), os.path.abspath(args.out_exe), args.wizard)
    except EditionError as e:
        sys.exit(f"gen_nsis_peer: {e}")
    # UTF-8 with a byte order mark: how makensis recognises a Unicode script.
    with open(args.out, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
