"""Generates a program's version information (a VS_VERSIONINFO resource) from the edition data.

Writes the resource's bytes and a one-line resource script that carries them,
so the strings reach the file as exact UTF-16 whatever code page the resource
compiler reads its scripts in. The values:
  ProductName      the edition's display name
  CompanyName      the product's publisher, as the uninstall entry writes it
  FileDescription  the display name and what the program is (installer or uninstaller)
  FileVersion, ProductVersion  the edition's version, also as four 16-bit parts
  LegalCopyright   the publisher's
  OriginalFilename the program's own file name
with one translation: Chinese (PRC), Unicode.
"""
import argparse
import os
import re
import struct
import sys

from edition import Edition, EditionError, gbk
from product import Product

LANGUAGE_CHINESE_PRC = 0x0804
CODE_PAGE_UNICODE = 1200
KINDS = {"installer": "\u5b89\u88c5\u7a0b\u5e8f", "uninstaller": "\u5378\u8f7d\u7a0b\u5e8f"}  # 安装程序, 卸载程序
COPYRIGHT = "\u7248\u6743\u6240\u6709 (C) "  # 版权所有 (C)

def version_parts(version):
    """The four 16-bit parts of a version text of one to four numbers ("3.10330.24030" -> 3, 10330, 24030, 0)."""
    parts = version.split(".")
    if not 1 <= len(parts) <= 4 or not all(re.fullmatch(r"[0-9]{1,5}", p) for p in parts):
        raise EditionError(f"version {version!r} is not one to four numbers separated by '.'")
    numbers = [int(p) for p in parts] + [0] * (4 - len(parts))
    if any(n > 0xFFFF for n in numbers):
        raise EditionError(f"version {version!r}: each part must fit 16 bits (at most 65535)")
    return numbers


def strings(edition, kind, original_name, company):
    """The string table, in the order it is written. Each text must also fit code page 936."""
    v = edition.values
    version = edition.version
    table = [
        ("CompanyName", company),
        ("FileDescription", f"{v['DisplayName']} {KINDS[kind]}"),
        ("FileVersion", version),
        ("LegalCopyright", COPYRIGHT + company),
        ("OriginalFilename", original_name),
        ("ProductName", v["DisplayName"]),
        ("ProductVersion", version),
    ]
    for key, text in table:
        gbk(text, what=key)
    return table


def _pad(data):
    return data + b"\0" * (-len(data) % 4)


def _block(key, value=b"", value_length=0, text=False, children=()):
    """One node of the version tree: length, value length, type, key, value, children, each 32-bit aligned."""
    data = _pad(b"\0" * 6 + (key + "\0").encode("utf-16-le")) + value
    for child in children:
        data = _pad(data) + child
    return struct.pack("<HHH", len(data), value_length, 1 if text else 0) + data[6:]


def _string(key, text):
    return _block(key, (text + "\0").encode("utf-16-le"), len(text) + 1, text=True)


def version_info(edition, kind, original_name, company):
    """The bytes of the VS_VERSIONINFO resource."""
    a, b, c, d = version_parts(edition.version)
    ms, ls = (a << 16) | b, (c << 16) | d
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x00010000, ms, ls, ms, ls,
                        0x3F, 0,            # flags mask, flags: a release build
                        0x00040004,         # VOS_NT_WINDOWS32
                        1, 0,               # VFT_APP, no subtype
                        0, 0)               # no file date: the build stays reproducible
    table = _block(f"{LANGUAGE_CHINESE_PRC:04x}{CODE_PAGE_UNICODE:04x}", text=True,
                   children=[_string(k, t) for k, t in strings(edition, kind, original_name, company)])
    translation = _block("Translation", struct.pack("<HH", LANGUAGE_CHINESE_PRC, CODE_PAGE_UNICODE), 4)
    return _block("VS_VERSION_INFO", fixed, len(fixed), children=[
        _block("StringFileInfo", text=True, children=[table]),
        _block("VarFileInfo", text=True, children=[translation]),
    ])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--edition", required=True)
    ap.add_argument("--product", required=True, help="the product's names (editions/product.json)")
    ap.add_argument("--kind", required=True, choices=sorted(KINDS))
    ap.add_argument("--original-name", required=True)
    ap.add_argument("--out", required=True, help="the resource script; the bytes go beside it (.bin)")
    args = ap.parse_args()
    try:
        publisher = Product(args.product).values["Publisher"]
        data = version_info(Edition(args.edition), args.kind, args.original_name, publisher)
    except EditionError as e:
        sys.exit(f"gen_version_info: {e}")
    out = os.path.abspath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    binary = os.path.splitext(out)[0] + ".bin"
    with open(binary, "wb") as f:
        f.write(data)
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("// Generated from the edition data at build time. Do not edit.\n"
                "LANGUAGE 4, 2  // Chinese (PRC)\n"
                f'1 16 "{binary.replace(os.sep, "/")}"  // VS_VERSION_INFO, RT_VERSION\n')


if __name__ == "__main__":
    main()
