"""What the installer and the uninstaller rely on in an edition's data, checked
before anything is built from it. Each check raises EditionError with what is
wrong and where; the build stops there instead of shipping an installer that
would fail on a user's machine."""
import struct

from edition import EditionError, gbk
from release_fields import check_release_fields

FIRST_PAYLOAD_ID = 5000            # payload row i travels as resource 5000 + i of type IZK
LAST_RESOURCE_ID = 0xFFFF          # resource ids are 16 bits
UNINSTALL_LINE_BYTES = 127         # uninstall.dat keeps 128 bytes of each line, its NUL among them
ICON_GROUP = 128
ICON_MAGIC = b"\0\0\1\0"
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"

# The skin's images: resource id -> (width, height) of the file. A button is a
# strip of its frames side by side (skin/image_ids.h names each image).
SKIN_IMAGES = {
    201: (550, 400), 202: (220, 35), 205: (60, 20), 206: (408, 66), 207: (60, 20), 208: (26, 13),
    209: (146, 24), 210: (311, 32), 211: (152, 32), 212: (288, 48), 213: (500, 15), 214: (100, 25),
    215: (300, 150), 216: (144, 26), 217: (144, 26), 218: (5, 13), 219: (1, 13), 220: (5, 13),
    221: (20, 13), 222: (20, 13), 223: (20, 13), 225: (306, 93), 226: (470, 170), 227: (240, 73),
    228: (144, 26), 229: (144, 26), 230: (144, 26), 231: (272, 28),
}


def program_of(command):
    """The program a command line starts: its first word."""
    return command.split(" ", 1)[0]


def check_counts(edition):
    """Tables the code walks by count, and resource ids that fit 16 bits and name one resource each."""
    if not edition.payload:
        raise EditionError("the payload list has no rows")
    last = FIRST_PAYLOAD_ID + len(edition.payload) - 1
    if last > LAST_RESOURCE_ID:
        raise EditionError(f"{len(edition.payload)} payload rows need resource ids up to {last}; "
                           f"ids end at {LAST_RESOURCE_ID}")
    if not edition.values["UninstallLines"]:
        raise EditionError("UninstallLines has no rows; the first one is the channel and version")
    seen = set()
    for art_id, kind, file_name in edition.art:
        if not art_id.isdigit() or not 1 <= int(art_id) <= LAST_RESOURCE_ID:
            raise EditionError(f"artwork {file_name!r}: resource id {art_id!r} "
                               f"is not a number from 1 to {LAST_RESOURCE_ID}")
        if (int(art_id), kind) in seen:
            raise EditionError(f"artwork {file_name!r}: resource {kind} {art_id} is listed twice")
        seen.add((int(art_id), kind))


def check_payload_names(edition):
    """No two rows write the same file: Windows compares names without case."""
    seen = {}
    for row in edition.payload:
        first = seen.setdefault(row.name.lower(), row)
        if first is not row:
            raise EditionError(f"{first.where} ({first.name!r}) and {row.where} ({row.name!r}) name the same file "
                               f"(Windows compares names without case)")


def check_named_rows(edition, product):
    """Every file the code or the command lists start is a payload row that carries content."""
    rows = {row.name.lower(): row for row in edition.payload}
    v = edition.values
    named = [(f"the product's {name}", file_name) for name, file_name in product.payload_files()]
    named.append(("UninstallProgram", v["UninstallProgram"]))
    named += [(f"link {link.name!r}", link.target) for link in product.edition_links(v)]
    named += [("install command " + repr(c), program_of(c))
              for c in v["FirstInstallCommands"] + v["RepeatInstallCommands"]]
    # The first uninstall line is the channel and version; the others are commands.
    named += [("uninstall line " + repr(line), program_of(line)) for line in v["UninstallLines"][1:]]
    for who, file_name in named:
        row = rows.get(file_name.lower())
        if row is None:
            raise EditionError(f"{who} names {file_name!r}, which is no payload row")
        if row.kind == "none":
            raise EditionError(f"{who} names {file_name!r}, whose {row.where} carries nothing")
    if program_of(v["QuietUninstallCommand"]).lower() != v["UninstallProgram"].lower():
        raise EditionError(f"QuietUninstallCommand {v['QuietUninstallCommand']!r} does not start "
                           f"UninstallProgram {v['UninstallProgram']!r}")


def check_link_names(edition, product):
    """The edition's names leave no two links of one folder the same file (no case in Windows' names)."""
    seen = {}
    for link in product.edition_links(edition.values):
        other = seen.setdefault((link.folder, link.name.lower()), link)
        if other is not link:
            raise EditionError(f"links {other.name!r} and {link.name!r} of {link.folder} are one file with this "
                               f"edition's names")


def check_directories(edition):
    """A path is a file or a folder, never both: no payload row lies below another row's file,
    and a stale entry names a payload folder as a folder ('/' at its end) and a payload file as a file."""
    files = {row.name.lower(): row for row in edition.payload}
    folders = {}
    for row in edition.payload:
        parts = row.name.lower().split("/")
        for depth in range(1, len(parts)):
            folders.setdefault("/".join(parts[:depth]), row)
    for folder, row in folders.items():
        if folder in files:
            raise EditionError(f"{files[folder].where} names the file {folder!r}, "
                               f"which {row.where} ({row.name!r}) needs as a folder")
    for entry in edition.stale_files:
        relative = entry.lstrip("/").lower()
        if relative.endswith("/") and relative[:-1] in files:
            raise EditionError(f"stale entry {entry!r} names a folder where {files[relative[:-1]].where} puts a file")
        if not relative.endswith("/") and relative in folders:
            raise EditionError(f"stale entry {entry!r} names a payload folder as a file; "
                               f"a folder entry ends in '/'")


def check_uninstall_lines(edition):
    for line in edition.values["UninstallLines"]:
        gbk(line, limit=UNINSTALL_LINE_BYTES, what="uninstall line")


def image_size(path, magic):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError as e:
        raise EditionError(f"artwork {path}: {e.strerror}") from None
    if not head.startswith(magic) or len(head) < 24:
        raise EditionError(f"artwork {path} is not the kind of file its catalogue row says")
    return struct.unpack(">II", head[16:24]) if magic == PNG_MAGIC else None


def check_art(edition):
    """The icon and every skin image the pages draw, in the sizes the pages are laid out for."""
    catalogue = {(int(art_id), kind): file_name for art_id, kind, file_name in edition.art}
    needed = [(ICON_GROUP, "ICON", ICON_MAGIC, None)]
    needed += [(art_id, "PNG", PNG_MAGIC, size) for art_id, size in SKIN_IMAGES.items()]
    for art_id, kind, magic, size in needed:
        file_name = catalogue.get((art_id, kind))
        if file_name is None:
            raise EditionError(f"the artwork catalogue lacks {kind} {art_id}")
        found = image_size(edition.art_path(file_name), magic)
        if found != size:
            raise EditionError(f"artwork {file_name!r} ({kind} {art_id}) is {found[0]} x {found[1]}; "
                               f"the skin needs {size[0]} x {size[1]}")


def check_edition(edition, product):
    check_counts(edition)
    check_release_fields(edition)
    check_payload_names(edition)
    check_named_rows(edition, product)
    check_link_names(edition, product)
    check_directories(edition)
    check_uninstall_lines(edition)
    check_art(edition)
