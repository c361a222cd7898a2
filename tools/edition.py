"""Reads one edition's data folder: manifest values, stale files, payload rows, art catalogue."""
import json
import os

SLOT_TEXT_BYTES = 259          # a 260-byte slot holds 259 bytes of text and its NUL
CODE_PAGE = "cp936"


class EditionError(Exception):
    pass


def _table_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f if line.strip() and not line.startswith("#")]


def gbk(text, limit=SLOT_TEXT_BYTES, what="text"):
    try:
        data = text.encode(CODE_PAGE)
    except UnicodeEncodeError as e:
        raise EditionError(f"{what} {text!r}: {text[e.start:e.end]!r} has no code in code page 936") from None
    if len(data) > limit:
        raise EditionError(f"{what} {text!r} is {len(data)} bytes in code page 936; at most {limit} fit")
    return data


class PayloadRow:
    def __init__(self, index, name, content):
        self.index, self.name = index, name
        kind, _, arg = content.partition(":")
        if kind not in ("bytes", "program", "file", "none"):
            raise EditionError(f"payload row {index}: unknown content {content!r}")
        self.kind, self.arg = kind, arg

    @property
    def resource_id(self):
        return 5000 + self.index


class Edition:
    def __init__(self, folder):
        self.folder = folder
        with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
            self.values = json.load(f)
        self.stale_files = _table_lines(os.path.join(folder, "stale_files.txt"))
        self.payload = [PayloadRow(i, *line.split("\t", 1))
                        for i, line in enumerate(_table_lines(os.path.join(folder, "payload.tsv")))]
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
