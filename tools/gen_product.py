"""Generates the header of the product's names (editions/product.json).

Each name comes twice, as literals that join other literals at compile time:
ZK_<NAME> in code page 936 bytes and ZK_<NAME>_W in UTF-16, so a text that
holds a name ("正在为您安装" ZK_PRODUCT_NAME_W) is still one constant. A name
that is a C identifier comes a third time as the bare identifier, ZK_<NAME>_ID
(a library's export is declared by it).

The links table comes as one list macro, ZK_PRODUCT_LINKS(ROW), that calls
ROW(folder, name, target, arguments) once per row in table order: folder a
bare word of LINK_FOLDERS, the others UTF-16 literals with the product's names
filled in and the edition's still in braces ({ShortcutName}).
"""
import argparse
import re
import sys

from c_text import c_literal, wide_literal, write_source
from edition import EditionError, gbk
from product import NAMES, Product


def links_macro(product):
    rows = "".join(f" \\\n    ROW({link.folder}, {wide_literal(link.name)}, {wide_literal(link.target)}, "
                   f"{wide_literal(link.arguments)})" for link in product.links)
    return f"#define ZK_PRODUCT_LINKS(ROW){rows}\n"


def macro(name):
    """ClientFile -> ZK_CLIENT_FILE, IconAnimationTool64 -> ZK_ICON_ANIMATION_TOOL64."""
    return "ZK_" + re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).upper()


def generate(product):
    names = dict(product.values, VendorRootKey=product.vendor_root_key)
    out = ["// Generated from the product's names at build time. Do not edit.\n", "#pragma once\n\n"]
    for name in list(NAMES) + ["VendorRootKey"]:
        text = names[name]
        out.append(f"#define {macro(name)} {c_literal(gbk(text, what=name))}\n")
        out.append(f"#define {macro(name)}_W {wide_literal(text)}\n")
        if NAMES.get(name) == "identifier":
            out.append(f"#define {macro(name)}_ID {text}\n")
    out.append(links_macro(product))
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--product", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    try:
        header = generate(Product(args.product))
    except EditionError as e:
        sys.exit(f"gen_product: {e}")
    write_source(args.out, header)


if __name__ == "__main__":
    main()
