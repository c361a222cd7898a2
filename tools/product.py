"""Reads the product's names: what every edition of the product shares (editions/product.json).

Each name is checked for what the code does with it: a file name is joined to
the install directory, a marker is a window property named by a GUID, a word
opens a trace line or names a kernel object, a key is opened under
HKEY_LOCAL_MACHINE. Every text must be valid in code page 936 and fit a slot.

The product's shell links are one table ("Links"), which the installer, the
uninstaller, the tests and the benchmarks' peer all iterate: each row names
its folder, its name (without ".lnk"), the file it starts in the install
directory and the arguments. Names and targets may hold {Name} for one of the
product's names (filled in at build time) or one of the edition's names in
EDITION_LINK_NAMES (filled in from the record when the program runs)."""
import collections
import json
import re

from edition import EditionError, gbk

GUID = re.compile(r"^\{[0-9A-Fa-f]{8}-(?:[0-9A-Fa-f]{4}-){3}[0-9A-Fa-f]{12}\}$")
WORD = re.compile(r"^[A-Za-z0-9_-]+$")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
NOT_IN_FILE_NAMES = set('<>:"/\\|?*')


def _text(value):
    return value and all(ord(ch) >= 0x20 for ch in value)


# Names Windows takes for a device whatever their extension ("NUL.lnk", "con .exe").
RESERVED_NAMES = {"CON", "PRN", "AUX", "NUL"} | {f"{port}{n}" for port in ("COM", "LPT") for n in range(1, 10)}


def _file(value):
    return _text(value) and not NOT_IN_FILE_NAMES & set(value) and value not in (".", "..") \
        and not value.endswith((" ", ".")) and value.split(".")[0].rstrip(" ").upper() not in RESERVED_NAMES


def _key(value):
    parts = value.split("\\")
    return _text(value) and len(parts) >= 2 and all(part.strip() for part in parts)


# Name -> (what it must be, the check).
KINDS = {
    "text": ("a text of printable characters", _text),
    "file": ("a file name (no folder, no character or device name Windows refuses in a name)", _file),
    "guid": ("a GUID in braces", lambda v: bool(GUID.match(v))),
    "word": ("one word of letters, digits, '-' and '_'", lambda v: bool(WORD.match(v))),
    "identifier": ("a C identifier", lambda v: bool(IDENTIFIER.match(v))),
    "key": ("a registry key path of at least two parts under HKEY_LOCAL_MACHINE", _key),
}
NAMES = {
    "ProductName": "text",              # the short name in the wizard's and the uninstaller's texts
    "Publisher": "text",                # the uninstall entry's Publisher and the version information
    "StockCode": "word",                # shown beside the maker's credit on the main page
    "ClientFile": "file",               # the client, in the install directory
    "RepairTool": "file",               # the network repair tool of the program group
    "IconAnimationTool": "file",        # the icon-animation tool, 32-bit Windows
    "IconAnimationTool64": "file",      # the icon-animation tool, 64-bit Windows
    "IconAnimationSwitch": "word",      # what the icon-animation tool is told to do
    "EncoderLibrary": "file",           # the library that encodes the sub-sales ID
    "EncoderExport": "identifier",      # its export
    "VendorKey": "key",                 # the maker's key with the client's path; its parent is the maker's root
    "RunValueName": "text",             # the log-on Run value
    "FallbackFolderName": "file",       # the folder name when no other is known
    "InstallerMutex": "word",           # one wizard at a time
    "UninstallerMutex": "word",         # one uninstaller run at a time
    "MainWindowMarker": "guid",         # the installer's main window
    "MessageDialogMarker": "guid",      # the installer's message dialog
    "ClientMainMarker": "guid",         # the running client's main window
    "ClientInnerMarker": "guid",        # the running client's inner window
    "InstallTraceWord": "word",         # the installer's trace lines
    "UninstallTraceWord": "word",       # the uninstaller's trace lines
    "ControlClassPrefix": "identifier", # the window classes of the skinned controls
}
# Names that must differ from each other: a shared one would mix up two things.
DISTINCT = [
    ("InstallerMutex", "UninstallerMutex"),
    ("InstallTraceWord", "UninstallTraceWord"),
    ("MainWindowMarker", "MessageDialogMarker", "ClientMainMarker", "ClientInnerMarker"),
    ("ClientFile", "RepairTool", "IconAnimationTool", "IconAnimationTool64", "EncoderLibrary"),
]
# The files the code names inside the install directory: each must be a payload row.
PAYLOAD_FILES = ("ClientFile", "RepairTool", "IconAnimationTool", "IconAnimationTool64", "EncoderLibrary")

# Where a link may lie: the Start-menu group of all users (named by the
# edition's DisplayName), the Quick Launch folder, the pinned-taskbar folder
# below it and the common desktop. The installer pins the Quick Launch link
# and replaces the copy the shell puts into the pinned folder with the pinned
# row: so a pinned row has a Quick Launch row of the same name, and each of
# the two folders holds at most one link.
LINK_FOLDERS = ("StartMenuGroup", "QuickLaunch", "PinnedTaskbar", "Desktop")
PINNED_PAIR = ("QuickLaunch", "PinnedTaskbar")
LINK_FIELDS = ("Folder", "Name", "Target", "Arguments")
# The edition's names a link may hold, filled in from the record at run time.
EDITION_LINK_NAMES = ("ShortcutName", "DisplayName", "UninstallProgram")
PLACEHOLDER = re.compile(r"\{([^{}]*)\}")

# One row of the links table. name ends in ".lnk"; target is a file name in
# the install directory.
Link = collections.namedtuple("Link", "folder name target arguments")


def filled_in(text, names, what, kept=()):
    """text with every {Name} replaced from names, those in kept left as they are."""
    def one(match):
        if match.group(1) in kept:
            return match.group(0)
        value = names.get(match.group(1))
        if not isinstance(value, str) or "{" in value or "}" in value:
            raise EditionError(f"{what} {text!r}: {match.group(0)} is no name a link can hold")
        return value
    return PLACEHOLDER.sub(one, text)


class Product:
    def __init__(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                self.values = json.load(f)
        except (OSError, ValueError) as e:
            raise EditionError(f"product names {path}: {e}") from None
        check(self.values)
        self.links = check_links(self.values)

    @property
    def vendor_root_key(self):
        return self.values["VendorKey"].rsplit("\\", 1)[0]

    def payload_files(self):
        return [(name, self.values[name]) for name in PAYLOAD_FILES]

    def edition_links(self, edition_values):
        """The links with the edition's names filled in, as the installer makes them; each name
        and target still a file name in its folder (an edition's name holding a backslash
        would put a link into another folder)."""
        names = {name: edition_values[name] for name in EDITION_LINK_NAMES}
        links = []
        for link in self.links:
            filled = Link(link.folder, filled_in(link.name, names, "link"),
                          filled_in(link.target, names, "link target"), link.arguments)
            for field, text in (("name", filled.name), ("target", filled.target)):
                if not _file(text):
                    raise EditionError(f"link {link.name!r}: its {field} {text!r} with the edition's names "
                                       f"is not a file name")
            links.append(filled)
        return links


def check_links(values):
    """The links table: the rows with the product's names filled in (the edition's stay {Name})."""
    rows = values["Links"]
    if not isinstance(rows, list) or not rows:
        raise EditionError("product links: Links holds no list of rows")
    names = {name: values[name] for name in NAMES}
    fill = lambda text, what: filled_in(text, names, what, EDITION_LINK_NAMES)  # noqa: E731
    links = []
    for index, row in enumerate(rows):
        what = f"product link {index}"
        if not isinstance(row, dict) or sorted(row) != sorted(LINK_FIELDS) \
                or not all(isinstance(row[field], str) for field in LINK_FIELDS):
            raise EditionError(f"{what}: {row!r} is not a row of texts {', '.join(LINK_FIELDS)}")
        if row["Folder"] not in LINK_FOLDERS:
            raise EditionError(f"{what}: folder {row['Folder']!r} is none of {', '.join(LINK_FOLDERS)}")
        link = Link(row["Folder"], fill(row["Name"], what) + ".lnk", fill(row["Target"], what + " target"),
                    row["Arguments"])
        for field, text in (("name", link.name), ("target", link.target)):
            if not _file(PLACEHOLDER.sub("x", text)):
                raise EditionError(f"{what}: {field} {text!r} is not a file name")
            gbk(text, what=f"{what} {field}")
        if row["Arguments"] and not _text(row["Arguments"]):
            raise EditionError(f"{what}: arguments {row['Arguments']!r} are not a text of printable characters")
        gbk(row["Arguments"], what=f"{what} arguments")
        links.append(link)
    seen = {}
    for link in links:
        other = seen.setdefault((link.folder, link.name.lower()), link)
        if other is not link:
            raise EditionError(f"product links: two links in {link.folder} are named {link.name!r}")
    quick, pinned = ([link for link in links if link.folder == folder] for folder in PINNED_PAIR)
    if len(quick) > 1 or len(pinned) > 1:
        raise EditionError(f"product links: {' and '.join(PINNED_PAIR)} hold one link each at most")
    if pinned and (not quick or quick[0].name != pinned[0].name):
        raise EditionError(f"product links: the pinned link {pinned[0].name!r} has no Quick Launch link of its name")
    return links


def check(values):
    if not isinstance(values, dict):
        raise EditionError("product names: the file holds no object of names")
    if "Links" not in values:
        raise EditionError("product names: no Links table")
    values = {name: value for name, value in values.items() if name != "Links"}
    missing = sorted(set(NAMES) - set(values))
    unknown = sorted(set(values) - set(NAMES))
    if missing or unknown:
        raise EditionError(f"product names: missing {missing}, unknown {unknown}; the names are {sorted(NAMES)}")
    for name, kind in NAMES.items():
        value = values[name]
        what, sound = KINDS[kind]
        if not isinstance(value, str) or not sound(value):
            raise EditionError(f"product name {name} {value!r} is not {what}")
        gbk(value, what=f"product name {name}")
    for group in DISTINCT:
        seen = {}
        for name in group:
            other = seen.setdefault(values[name].lower(), name)
            if other != name:
                raise EditionError(f"product names {other} and {name} are both {values[name]!r}")
