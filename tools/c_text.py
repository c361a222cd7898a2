"""C and C++ string literals holding exact texts, and the writing of the generated sources."""
import os

ESCAPED = {'"': '\\"', "\\": "\\\\", "?": "\\?"}


def c_literal(data):
    """A narrow literal holding exactly these bytes (octal escapes never run on)."""
    out = []
    for b in data:
        ch = chr(b)
        if 0x20 <= b < 0x7F and ch not in '"\\?':
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def wide_literal(text):
    """A wide literal holding this text as UTF-16: ASCII as it is, the rest as universal
    character names, so the generated source stays ASCII. Control characters and
    characters beyond the basic plane have no place in the names it is used for."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in ESCAPED:
            out.append(ESCAPED[ch])
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif 0xA0 <= code <= 0xFFFF and not 0xD800 <= code <= 0xDFFF:
            out.append("\\u%04x" % code)
        else:
            raise ValueError(f"{text!r}: character U+{code:04X} cannot be written")
    return 'L"' + "".join(out) + '"'


def write_source(path, text):
    """A generated source in the build tree: ASCII, LF line ends, its folder made."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
