"""Reads the product's names: what every edition of the product shares (editions/product.json).

Each name is checked for what the code does with it: a file name is joined to
the install directory, a marker is a window property named by a GUID, a word
opens a trace line or names a kernel object, a key is opened under
HKEY_LOCAL_MACHINE. Every text must be valid in code page 936 and fit a slot."""
import json
import re

from edition import EditionError, gbk

GUID = re.compile(r"^\{[0-9A-Fa-f]{8}-(?:[0-9A-Fa-f]{4}-){3}[0-9A-Fa-f]{12}\}$")
WORD = re.compile(r"^[A-Za-z0-9_-]+$")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
NOT_IN_FILE_NAMES = set('<>:"/\\|?*')


def _text(value):
    return value and all(ord(ch) >= 0x20 for ch in value)


def _file(value):
    return _text(value) and not NOT_IN_FILE_NAMES & set(value) and value not in (".", "..") \
        and not value.endswith((" ", "."))


def _key(value):
    parts = value.split("\\")
    return _text(value) and len(parts) >= 2 and all(part.strip() for part in parts)


# Name -> (what it must be, the check).
KINDS = {
    "text": ("a text of printable characters", _text),
    "file": ("a file name (no folder, no character Windows refuses in a name)", _file),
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


class Product:
    def __init__(self, path):
        try:
            with open(path, encoding="utf-8") as f:
                self.values = json.load(f)
        except (OSError, ValueError) as e:
            raise EditionError(f"product names {path}: {e}") from None
        check(self.values)

    @property
    def vendor_root_key(self):
        return self.values["VendorKey"].rsplit("\\", 1)[0]

    def payload_files(self):
        return [(name, self.values[name]) for name in PAYLOAD_FILES]


def check(values):
    if not isinstance(values, dict):
        raise EditionError("product names: the file holds no object of names")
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
