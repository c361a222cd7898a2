"""Reads one edition's data folder: manifest values, stale files, payload rows, art catalogue."""
import json
import os

SLOT_TEXT_BYTES = 259          # a 260-byte slot holds 259 bytes of text and its NUL
CODE_PAGE = "cp936"


class EditionError(Exception):
    pass


# The keys of manifest.json and the kind of value each takes.
MANIFEST_KEYS = {
    "InstallerName": str, "CreateShortcuts": bool, "InstallDir": str, "InstallSubdirName": str,
    "WindowTitle": str, "AgreementPath": str, "DisplayName": str, "ShortcutName": str,
    "StartInstallReport": str, "CancelInstallReport": str, "QuickInstallReport": str,
    "RunAtStartup": bool, "LaunchAfterInstall": bool, "UninstallProgram": str, "QuietUninstallCommand": str,
    "UninstallLines": list, "FirstInstallCommands": list, "RepeatInstallCommands": list,
}
KIND_NAMES = {str: "a text", bool: "true or false", list: "a list of texts"}


def _numbered_lines(path):
    """(line number from 1, text) of a table's rows: blank lines and '#' comments are no rows."""
    with open(path, encoding="utf-8") as f:
        return [(number, line.rstrip("\r\n")) for number, line in enumerate(f, 1)
                if line.strip() and not line.startswith("#")]


def _table_lines(path):
    return [text for _, text in _numbered_lines(path)]


def check_manifest_keys(values):
    """Every key the build reads, each with a value of its kind, and no other (a misspelt key would be ignored)."""
    if not isinstance(values, dict):
        raise EditionError("manifest.json holds no object of keys")
    missing = [key for key in MANIFEST_KEYS if key not in values]
    unknown = sorted(set(values) - set(MANIFEST_KEYS))
    if missing or unknown:
        raise EditionError(f"manifest.json: missing {missing}, unknown {unknown}; the keys are {list(MANIFEST_KEYS)}")
    for key, kind in MANIFEST_KEYS.items():
        value = values[key]
        if not isinstance(value, kind) or (kind is list and not all(isinstance(text, str) for text in value)):
            raise EditionError(f"manifest.json: {key} {value!r} is not {KIND_NAMES[kind]}")


def gbk(text, limit=SLOT_TEXT_BYTES, what="text"):
    try:
        data = text.encode(CODE_PAGE)
    except UnicodeEncodeError as e:
        raise EditionError(f"{what} {text!r}: {text[e.start:e.end]!r} has no code in code page 936") from None
    if len(data) > limit:
        raise EditionError(f"{what} {text!r} is {len(data)} bytes in code page 936; at most {limit} fit")
    return data


class PayloadRow:
    """Row i of payload.tsv counts the rows from 0, without blank and comment
    lines; messages name it with its line of the file."""
    def __init__(self, index, line, text):
        self.index, self.line = index, line
        if "\t" not in text:
            raise EditionError(f"{self.where}: {text!r} is not a name, a tab and the content")
        self.name, content = text.split("\t", 1)
        kind, _, arg = content.partition(":")
        if kind not in ("bytes", "program", "file", "none"):
            raise EditionError(f"{self.where}: unknown content {content!r}")
        self.kind, self.arg = kind, arg

    @property
    def where(self):
        return f"payload row {self.index} (payload.tsv line {self.line})"

    @property
    def resource_id(self):
        return 5000 + self.index


class Edition:
    def __init__(self, folder):
        self.folder = folder
        try:
            with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
                self.values = json.load(f)
        except ValueError as e:
            raise EditionError(f"manifest.json is no JSON: {e}") from None
        check_manifest_keys(self.values)
        self.stale_files = _table_lines(os.path.join(folder, "stale_files.txt"))
        self.payload = [PayloadRow(i, *numbered)
                        for i, numbered in enumerate(_numbered_lines(os.path.join(folder, "payload.tsv")))]
        catalogue = os.path.join(folder, "art", "catalogue.tsv")
        self.art = [line.split("\t", 2) for line in _table_lines(catalogue)] if os.path.exists(catalogue) else []

    @property
    def version(self):
        """The edition's product version: what follows the channel in the first uninstall line
        ("48162037_2016/3.10330.24030"), the line the uninstaller and the reports share."""
        lines = self.values.get("UninstallLines") or [""]
        channel, slash, version = lines[0].partition("/")
        if not channel or not slash or not version:
            raise EditionError(f"the first uninstall line {lines[0]!r} is not the channel, '/' and the version")
        return version

    def file_path(self, file_name):
        """A payload file the edition carries as it is (content kind file:NAME)."""
        return os.path.join(self.folder, "files", file_name)

    def art_path(self, file_name):
        return os.path.join(self.folder, "art", file_name)
