"""Writes the NSIS script of the benchmarks' peer.

The peer is what an established installer does with the same payload when told
not to compress: NSIS stored mode, 64-bit Unicode stub, silent, doing the
installer's visible work under names of its own:
  - the edition's 146 files (a row without a resource becomes an empty file,
    as in the installer), the bytes of each those the installer carries: the
    sources named by the installer's generated resource script. In the
    uninstaller's place it writes its own uninstaller;
  - uninstall.dat with the installer's record (same layout, same size);
  - a log file beside install.log, started afresh with the lines the
    installer starts install.log with, then appended to with the two lines
    the installer appends for each registry value it writes;
  - a Start-menu group of its own with the installer's group links, read
    from the product's links table (same link names, targets, arguments and
    working directory);
  - an uninstall entry of its own with the installer's ten values (its quiet
    uninstall switch is NSIS's own "/S") and a vendor key with the "path"
    value, in the 32-bit registry view the installer writes to.
Its uninstaller removes exactly that: the files by name, then their folders
when empty, the links and their group, the keys; install.log stays, and so
does the peer's log. Run from the install directory it copies itself into
the temporary folder and runs from there, as NSIS uninstallers always do.

Its integrity check is off (--crc-check turns it on). With --wizard the same
peer shows the Modern UI 2 wizard (welcome, directory and progress pages)
instead, and closes itself when done: the yardstick of the wizard benchmark.
"""
import argparse
import ntpath
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from edition import Edition, EditionError, gbk  # noqa: E402
from product import Product  # noqa: E402

# The product's names and links, as the installer is built with them.
PRODUCT_TABLES = Product(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editions", "product.json"))
PRODUCT = PRODUCT_TABLES.values

PEER_NAME = "ZelkorNsisPeer"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + PEER_NAME
VENDOR_ROOT = "Software\\" + PEER_NAME
VENDOR_KEY = VENDOR_ROOT + "\\" + PRODUCT["VendorKey"].rsplit("\\", 1)[1]
LOG_FILE = rf"$WINDIR\{PEER_NAME}.log"
GROUP = rf"$SMPROGRAMS\{PEER_NAME}"
RESOURCE_LINE = re.compile(r'^(\d+) IZK "(.*)"$')

# The text the installer's registry writer uses beside the edition's values.
PUBLISHER = PRODUCT["Publisher"]

# uninstall.dat: the link name field, the display name field, one field per uninstall line.
SHORTCUT_FIELD, DISPLAY_NAME_FIELD, LINE_FIELD = 64, 128, 128


def payload_sources(resource_script):
    """Resource id -> source file of every "IZK" line of the installer's resource script."""
    sources = {}
    with open(resource_script, encoding="ascii") as f:
        for line in f:
            m = RESOURCE_LINE.match(line.strip())
            if m:
                sources[int(m.group(1))] = m.group(2)
    return sources


def uninstall_record(values):
    """The bytes the installer writes as uninstall.dat."""
    def field(text, size):
        data = gbk(text, size - 1, "uninstall.dat field")
        return data + b"\0" * (size - len(data))

    record = field(values["ShortcutName"] + ".lnk", SHORTCUT_FIELD) + field(values["DisplayName"], DISPLAY_NAME_FIELD)
    for line in values["UninstallLines"]:
        # The installer copies the first 128 bytes of a 260-byte slot: a longer text is cut, without its NUL.
        record += (gbk(line) + b"\0" * LINE_FIELD)[:LINE_FIELD]
    return record


def escaped(text):
    """Text in which NSIS sees no variable."""
    return text.replace("$", "$$")


def quoted(text):
    """A double-quoted NSIS string in which $ still names variables."""
    return '"' + text.replace('"', '$\\"') + '"'


def literal(text):
    """A double-quoted NSIS string taken as it is (file names and paths of the build)."""
    return quoted(escaped(text))


def backquoted(text):
    """An NSIS string in back quotes, which may hold double quotes; $ still names variables."""
    return "`" + text + "`"


# The wizard peer's pages: the Modern UI's welcome, directory and progress pages.
WIZARD_PAGES = [
    '!include "MUI2.nsh"',
    "!insertmacro MUI_PAGE_WELCOME",
    "!insertmacro MUI_PAGE_DIRECTORY",
    "!insertmacro MUI_PAGE_INSTFILES",
    '!insertmacro MUI_LANGUAGE "SimpChinese"',
    "AutoCloseWindow true",
]

# The installer's registry writer: the value, then two lines appended to the log.
REGISTRY_WRITE_MACRO = [
    "!macro WriteLoggedValue KEY NAME DATA",
    "  WriteRegStr HKLM `${KEY}` `${NAME}` `${DATA}`",
    f"  FileOpen $0 {quoted(LOG_FILE)} a",
    "  FileSeek $0 0 END",
    "  FileWrite $0 `value data: ${DATA}$\\r$\\n`",
    "  StrLen $1 `${DATA}`",
    "  FileWrite $0 `len :$1$\\r$\\n`",
    "  FileClose $0",
    "!macroend",
]


def registry_lines(values, site_url):
    """The installer's ten values, in its order: the uninstall entry's nine and the vendor key's "path"."""
    client = "$INSTDIR\\" + escaped(PRODUCT["ClientFile"])
    uninstaller = '"$INSTDIR\\' + escaped(values["UninstallProgram"]) + '"'
    rows = [
        (UNINSTALL_KEY, "DisplayName", escaped(values["DisplayName"])),
        (UNINSTALL_KEY, "InstallLocation", "$INSTDIR"),
        (UNINSTALL_KEY, "UninstallString", uninstaller),
        (UNINSTALL_KEY, "QuietUninstallString", uninstaller + " /S"),
        (UNINSTALL_KEY, "DisplayIcon", client),
        (VENDOR_KEY, "path", client),
        (UNINSTALL_KEY, "Publisher", escaped(PUBLISHER)),
        (UNINSTALL_KEY, "URLInfoAbout", escaped(site_url)),
        (UNINSTALL_KEY, "URLUpdateInfo", escaped(site_url)),
        (UNINSTALL_KEY, "HelpLink", escaped(site_url)),
    ]
    return [f"  !insertmacro WriteLoggedValue {backquoted(key)} {name} {backquoted(data)}" for key, name, data in rows]


def group_links(values):
    """The Start-menu group's links of the product's links table, the edition's names filled in."""
    return [link for link in PRODUCT_TABLES.edition_links(values) if link.folder == "StartMenuGroup"]


def link_lines(values):
    lines = [
        "  CreateDirectory " + quoted(GROUP),
        "  SetOutPath $INSTDIR",  # the links' working directory, as the installer sets it
    ]
    for link in group_links(values):
        arguments = " " + literal(link.arguments) if link.arguments else ""
        lines.append("  CreateShortcut " + quoted(GROUP + "\\" + escaped(link.name))
                     + ' "$INSTDIR\\' + escaped(link.target) + '"' + arguments)
    return lines


def split_name(row):
    return ntpath.split(row.name.replace("/", "\\"))


def install_section(edition, sources, empty_file, record_file, site_url):
    uninstaller = edition.values["UninstallProgram"]
    lines = ["Section", "  SetRegView 32", "  SetShellVarContext all"]
    current_dir = None
    for row in edition.payload:
        directory, name = split_name(row)
        if directory != current_dir:
            lines.append("  SetOutPath " + quoted("$INSTDIR" + ("\\" + escaped(directory) if directory else "")))
            current_dir = directory
        if row.name == uninstaller:
            lines.append("  WriteUninstaller " + quoted("$OUTDIR\\" + escaped(name)))
            continue
        if row.kind == "none":
            source = empty_file
        elif row.resource_id in sources:
            source = sources[row.resource_id]
        else:
            raise EditionError(f"payload row {row.index} ({row.name}) has no resource in the resource script")
        lines.append(f"  File {literal('/oname=' + name)} {literal(source)}")
    lines += [
        "  SetOutPath $INSTDIR",
        f"  File {literal('/oname=uninstall.dat')} {literal(record_file)}",
        f"  FileOpen $0 {quoted(LOG_FILE)} w",
        '  FileWrite $0 "$INSTDIR\\uninstall.dat$\\r$\\n"',
        '  FileWrite $0 "create file succeed$\\r$\\n"',
        "  FileClose $0",
        *link_lines(edition.values),
        *registry_lines(edition.values, site_url),
        "SectionEnd",
    ]
    return lines


def uninstall_section(edition):
    """Removes what the install section made, and nothing else."""
    values = edition.values
    lines = ["Section Uninstall", "  SetRegView 32", "  SetShellVarContext all"]
    folders = set()
    for row in edition.payload:
        directory, _ = split_name(row)
        while directory:
            folders.add(directory)
            directory = ntpath.dirname(directory)
        if row.name != values["UninstallProgram"]:
            lines.append("  Delete " + quoted("$INSTDIR\\" + escaped(row.name.replace("/", "\\"))))
    lines.append('  Delete "$INSTDIR\\uninstall.dat"')
    # Deepest first: a folder is empty only once its own folders are gone.
    for folder in sorted(folders, key=lambda f: (-f.count("\\"), f)):
        lines.append("  RMDir " + quoted("$INSTDIR\\" + escaped(folder)))
    for link in group_links(values):
        lines.append("  Delete " + quoted(GROUP + "\\" + escaped(link.name)))
    lines += [
        "  RMDir " + quoted(GROUP),
        f"  DeleteRegKey HKLM {quoted(UNINSTALL_KEY)}",
        f"  DeleteRegKey HKLM {quoted(VENDOR_KEY)}",
        f"  DeleteRegKey /ifempty HKLM {quoted(VENDOR_ROOT)}",
        "  Delete " + quoted("$INSTDIR\\" + escaped(values["UninstallProgram"])),
        "  RMDir $INSTDIR",
        "SectionEnd",
    ]
    return lines


def script_lines(edition, sources, empty_file, record_file, out_exe, site_url, wizard=False, crc_check=False):
    return [
        "Unicode true",
        "Target amd64-unicode",
        "SetCompress off",
        "CRCCheck " + ("on" if crc_check else "off"),
        *(WIZARD_PAGES if wizard else ["SilentInstall silent"]),
        "RequestExecutionLevel admin",
        f"Name {PEER_NAME}",
        f"OutFile {literal(out_exe)}",
        rf'InstallDir "C:\{PEER_NAME}"',
        *REGISTRY_WRITE_MACRO,
        *install_section(edition, sources, empty_file, record_file, site_url),
        *uninstall_section(edition),
    ]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--resource-script", required=True)
    ap.add_argument("--site-url", required=True, help="the installer's site URL (its build's ZK_SITE_URL)")
    ap.add_argument("--data-folder", required=True,
                    help="where the script's own source files go: an empty file (rows without a resource) "
                         "and the uninstall.dat record")
    ap.add_argument("--out-exe", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--wizard", action="store_true", help="a Modern UI 2 wizard instead of a silent installer")
    ap.add_argument("--crc-check", action="store_true", help="with NSIS's integrity check of its own file")
    args = ap.parse_args()
    try:
        edition = Edition(args.edition)
        record = uninstall_record(edition.values)
        os.makedirs(args.data_folder, exist_ok=True)
        empty_file = os.path.abspath(os.path.join(args.data_folder, "empty"))
        record_file = os.path.abspath(os.path.join(args.data_folder, "uninstall.dat"))
        lines = script_lines(edition, payload_sources(args.resource_script), empty_file, record_file,
                             os.path.abspath(args.out_exe), args.site_url, args.wizard, args.crc_check)
    except EditionError as e:
        sys.exit(f"gen_nsis_peer: {e}")
    for path, data in ((empty_file, b""), (record_file, record)):
        with open(path, "wb") as f:
            f.write(data)
    # UTF-8 with a byte order mark: how makensis recognises a Unicode script.
    with open(args.out, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
