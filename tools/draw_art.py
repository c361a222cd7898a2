#!/usr/bin/python3
"""Draws an edition's skin images and icon into its art folder.

    /usr/bin/python3 tools/draw_art.py editions/NAME/art

The folder's look.json gives what an edition changes of the look: its
palette (hue_shift, in degrees round the colour wheel from the first
edition's green) and its titles (texts). Needs Pillow (python3-pil),
WenQuanYi Zen Hei (fonts-wqy-zenhei) and DejaVu Sans (fonts-dejavu-core).
The build only reads the PNG and ICO files written there, listed in
catalogue.tsv; run this again after changing the look.

Needs Pillow (python3-pil), WenQuanYi Zen Hei (fonts-wqy-zenhei) and DejaVu
Sans (fonts-dejavu-core). The build only reads the PNG and ICO files written
here, listed in catalogue.tsv; run this again after changing the look.

Every image keeps the format, size and frame layout the installer expects
(RGBA, RGB or the 4-bit palette image with transparency). Buttons are shown
through a white colour key after premultiplication, so a half-transparent
edge would blend with white instead of with the page: each button frame is
therefore drawn over the piece of background it will sit on and stored fully
opaque. Where a button moves sideways (the custom-install button follows the
length of the path), the background under it is a vertical gradient only.
"""
import io
import json
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

if len(sys.argv) != 2 or not os.path.isfile(os.path.join(sys.argv[1], "look.json")):
    sys.exit("usage: draw_art.py ART_FOLDER (a folder with a look.json)")
HERE = sys.argv[1]
with open(os.path.join(HERE, "look.json"), encoding="utf-8") as look_file:
    LOOK = json.load(look_file)
TEXTS = LOOK["texts"]
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4  # supersampling factor for shapes

# Palette: fresh green on white, dark evergreen for the header and status band.
GREEN = (30, 170, 92)
GREEN_LIGHT = (52, 196, 114)
GREEN_DARK = (18, 128, 68)
HEADER_TOP = (12, 64, 48)
HEADER_BOTTOM = (20, 98, 68)
# The band under the main page's grey path text (RGB 122,122,122): dark enough
# for a contrast of at least 4.5:1 at every row of it.
BAND_TOP = (3, 12, 9)
BAND_BOTTOM = (4, 14, 11)
SLATE = (44, 62, 56)
MUTED = (120, 134, 128)
FOOTER = (245, 248, 246)
WHITE = (255, 255, 255)
TRACK = (222, 231, 226)
MINT = (150, 230, 180)

# Page regions of the background image (y ranges).
HEADER = (0, 62)
BAND = (268, 334)
# The custom page's band art (231): its place on the page, below the install
# button's shadow (which reaches y 278); the page writes the version right of it.
CUSTOM_BAND = (25, 288)
# What the edition's accelerator does, as chips on the progress page's
# illustration and on the custom page's band.
CHIPS = ["智能选路", "多线加速", "低延迟"]
CHIP_WIDTH, CHIP_GAP = 84, 10

# Where each button sits: on the page background (201) or on the dialog background (215).
PAGE_BUTTONS = {205: (510, 13), 207: (480, 13), 206: (174, 193), 209: (400, 280), 211: (421, 145),
                212: (350, 230), 214: (20, 360)}
DIALOG_BUTTONS = {216: (160, 80), 217: (70, 80), 228: (70, 100), 229: (160, 100), 230: (114, 100)}


def cjk(size):
    return ImageFont.truetype(CJK_FONT, size, index=0)


def latin_bold(size):
    return ImageFont.truetype(LATIN_BOLD, size)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical_gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    px = img.load()
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1)) + (255,)
        for x in range(w):
            px[x, y] = c
    return img


def shape_layer(size, draw_fn):
    """An RGBA layer with anti-aliased shapes: drawn SS times larger, then reduced."""
    w, h = size
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), SS)
    return big.resize(size, Image.LANCZOS)


def rounded(box, radius, fill=None, outline=None, width=1):
    """A draw function for a rounded rectangle given in 1x coordinates."""
    def fn(d, s):
        x0, y0, x1, y1 = box
        d.rounded_rectangle((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius * s, fill=fill, outline=outline,
                            width=width * s)
    return fn


def gradient_rounded(size, box, radius, top, bottom):
    """A rounded rectangle filled with a vertical gradient, as an RGBA layer."""
    mask = shape_layer(size, rounded(box, radius, fill=(255, 255, 255, 255))).split()[3]
    layer = vertical_gradient(size, top, bottom)
    layer.putalpha(mask)
    return layer


def text_layer(size, xy, text, font, colour, anchor="la"):
    """Text as a layer: solid colour with the glyph coverage as alpha, so edges blend correctly."""
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text(xy, text, font=font, fill=255, anchor=anchor)
    layer = Image.new("RGBA", size, colour + (255,))
    if len(colour) == 4:
        mask = mask.point(lambda v: v * colour[3] // 255)
    layer.putalpha(mask)
    return layer


def over(base, layer):
    return Image.alpha_composite(base, layer)


def centred_text(img, text, font, colour):
    w, h = img.size
    return over(img, text_layer(img.size, (w / 2, h / 2), text, font, colour, anchor="mm"))


def recoloured(img):
    """The image with every hue turned by the edition's hue_shift; greys, lightness and alpha kept."""
    turn = round(LOOK["hue_shift"] % 360 * 256 / 360) % 256
    if not turn:
        return img
    if img.mode == "P":
        palette = Image.frombytes("RGB", (256, 1), bytes(img.getpalette("RGB") + [0] * 768)[:768])
        out = img.copy()
        out.putpalette(list(recoloured(palette).convert("RGB").tobytes()))
        return out
    rgba = img.convert("RGBA")
    h, s, v = rgba.convert("RGB").convert("HSV").split()
    out = Image.merge("HSV", (h.point(lambda x: (x + turn) % 256), s, v)).convert("RGBA")
    out.putalpha(rgba.getchannel("A"))
    return out


def save_rgba(img, name):
    recoloured(img).convert("RGBA").save(os.path.join(HERE, name))


def save_rgb(img, name):
    recoloured(img).convert("RGB").save(os.path.join(HERE, name))


# ---------------------------------------------------------------- page background

def page_background():
    w, h = 550, 400
    img = Image.new("RGBA", (w, h), WHITE + (255,))
    # Header: evergreen gradient with faint diagonal speed lines.
    header = vertical_gradient((w, HEADER[1]), HEADER_TOP, HEADER_BOTTOM)
    lines = shape_layer((w, HEADER[1]), lambda d, s: [
        d.line(((x0 * s, HEADER[1] * s), ((x0 + 60) * s, 0)), fill=(255, 255, 255, 16), width=10 * s)
        for x0 in range(250, 560, 34)])
    header = over(header, lines)
    img.paste(header, (0, 0))
    # Hero: white with a soft mint glow in the upper right and a faint dot grid.
    glow_mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(glow_mask).ellipse((330, 40, 640, 330), fill=150)
    glow = Image.new("RGBA", (w, h), (214, 245, 226, 255))
    glow.putalpha(glow_mask.filter(ImageFilter.GaussianBlur(60)))
    hero = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    hero.paste(glow.crop((0, HEADER[1], w, BAND[0])), (0, HEADER[1]))
    img = over(img, hero)
    dots = ImageDraw.Draw(img)
    for y in range(HEADER[1] + 14, BAND[0] - 8, 16):
        for x in range(12, 130, 16):
            dots.point((x, y), fill=(220, 236, 226, 255))
    # Status band: plain vertical gradient (buttons slide along it), a thin accent line on top.
    band = vertical_gradient((w, BAND[1] - BAND[0]), BAND_TOP, BAND_BOTTOM)
    img.paste(band, (0, BAND[0]))
    ImageDraw.Draw(img).line(((0, BAND[0]), (w, BAND[0])), fill=GREEN + (255,))
    # Footer: a very light grey-green.
    ImageDraw.Draw(img).rectangle((0, BAND[1], w, h), fill=FOOTER + (255,))
    ImageDraw.Draw(img).line(((0, BAND[1]), (w, BAND[1])), fill=(228, 234, 230, 255))
    return img


# ---------------------------------------------------------------- dialog backgrounds

def dialog_background():
    w, h = 300, 150
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = shape_layer((w, h), rounded((0, 0, w, h), 3, fill=WHITE + (255,), outline=(196, 210, 202, 255)))
    img = over(img, body)
    # A green accent along the top edge; the message starts 25 pixels down.
    img = over(img, accent_top(w, h))
    return img


def accent_top(w, h):
    """The top 4 rows of the card in the accent green (the card's own rounded corners kept)."""
    layer = shape_layer((w, h), rounded((0, 0, w, h), 3, fill=GREEN + (255,)))
    keep = Image.new("L", (w, h), 0)
    ImageDraw.Draw(keep).rectangle((0, 0, w, 3), fill=255)
    alpha = Image.composite(layer.split()[3], Image.new("L", (w, h), 0), keep)
    layer.putalpha(alpha)
    return layer


def notice_background():
    w, h = 306, 93
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img = over(img, gradient_rounded((w, h), (0, 0, w, h), 3, (16, 70, 52), (10, 46, 36)))
    ring = shape_layer((w, h), lambda d, s: (
        d.ellipse((20 * s, 22 * s, 70 * s, 72 * s), fill=GREEN + (255,)),
        d.line(((33 * s, 47 * s), (42 * s, 56 * s), (58 * s, 38 * s)), fill=WHITE + (255,), width=5 * s,
               joint="curve")))
    img = over(img, ring)
    img = over(img, text_layer((w, h), (86, 36), "安装完成", cjk(22), WHITE, anchor="lm"))
    img = over(img, text_layer((w, h), (86, 63), "Zelkor 即将启动，祝您游戏愉快！", cjk(13), MINT, anchor="lm"))
    return img


# ---------------------------------------------------------------- buttons

def baked_strip(background, origin, size, frames):
    """Frames side by side, each drawn over the background piece at origin and stored opaque."""
    fw, fh = size
    x, y = origin
    strip = Image.new("RGBA", (fw * len(frames), fh))
    for k, draw_frame in enumerate(frames):
        piece = background.crop((x, y, x + fw, y + fh)).convert("RGBA")
        strip.paste(draw_frame(piece), (k * fw, 0))
    return strip


def pill(top, bottom, label, font, colour, radius=None, outline=None):
    def draw(piece):
        w, h = piece.size
        r = radius if radius is not None else h // 2
        if top is not None:
            piece = over(piece, gradient_rounded(piece.size, (0, 0, w, h), r, top, bottom))
        if outline:
            piece = over(piece, shape_layer(piece.size, rounded((0, 0, w, h), r, outline=outline)))
        return centred_text(piece, label, font, colour)
    return draw


def shadowed(draw_fn, spread=4, alpha=70, body_height=None):
    """A soft green shadow below the button drawn by draw_fn (for the big buttons).

    The body is body_height tall at the top of the frame (by default all the
    frame leaves after the margins)."""
    def draw(piece):
        w, h = piece.size
        bh = body_height or h - 2 * spread - 2
        shadow = Image.new("RGBA", piece.size, (0, 0, 0, 0))
        ImageDraw.Draw(shadow).rounded_rectangle((spread, spread + 3, w - spread, spread + bh + 1), bh // 2,
                                                 fill=GREEN_DARK + (alpha,))
        shadow = shadow.filter(ImageFilter.GaussianBlur(3))
        inner = Image.new("RGBA", piece.size, (0, 0, 0, 0))
        inner.paste(draw_fn(Image.new("RGBA", (w - 2 * spread, bh), (0, 0, 0, 0))), (spread, spread - 1))
        return over(over(piece, shadow), inner)
    return draw


def window_glyph(kind, hover):
    def draw(piece):
        w, h = piece.size
        if hover:
            colour = (232, 72, 72, 255) if kind == "close" else (255, 255, 255, 48)
            piece = over(piece, shape_layer(piece.size, rounded((2, 1, w - 2, h - 1), 4, fill=colour)))
        ink = (255, 255, 255, 255) if hover else (214, 238, 224, 255)
        def glyph(d, s):
            cx, cy = w / 2, h / 2
            if kind == "close":
                d.line(((cx - 4.5) * s, (cy - 4.5) * s, (cx + 4.5) * s, (cy + 4.5) * s), fill=ink, width=int(1.6 * s))
                d.line(((cx - 4.5) * s, (cy + 4.5) * s, (cx + 4.5) * s, (cy - 4.5) * s), fill=ink, width=int(1.6 * s))
            else:
                d.line(((cx - 5) * s, (cy + 0.5) * s, (cx + 5) * s, (cy + 0.5) * s), fill=ink, width=int(1.6 * s))
        return over(piece, shape_layer(piece.size, glyph))
    return draw


def path_frame():
    """The box around the path edit control; its right edge meets the browse button."""
    w, h = 311, 32
    def fn(d, s):
        d.rounded_rectangle((0, 0, (w + 8) * s - 1, h * s - 1), 5 * s, fill=WHITE + (255,),
                            outline=(178, 205, 189, 255), width=s)
    layer = shape_layer((w + 8, h), fn)
    return layer.crop((0, 0, w, h))


def browse_frames(background):
    x, y = PAGE_BUTTONS[211]
    def frame(top, bottom):
        def draw(piece):
            w, h = piece.size
            body = shape_layer((w + 8, h), lambda d, s: d.rounded_rectangle(
                (0, 0, (w + 8) * s - 1, h * s - 1), 5 * s, fill=(255, 255, 255, 255)))
            mask = body.crop((8, 0, w + 8, h)).split()[3]
            layer = vertical_gradient(piece.size, top, bottom)
            layer.putalpha(mask)
            return centred_text(over(piece, layer), "浏览…", cjk(13), WHITE)
        return draw
    return baked_strip(background, (x, y), (76, 32), [frame(GREEN, GREEN_DARK), frame(GREEN_LIGHT, GREEN)])


def back_frames(background):
    def frame(colour, fill):
        def draw(piece):
            w, h = piece.size
            if fill:
                piece = over(piece, shape_layer(piece.size, rounded((0, 0, w, h - 1), 12, fill=fill)))
            piece = over(piece, shape_layer(piece.size, lambda d, s: d.line(
                ((13 * s, 7 * s), (9 * s, 12 * s), (13 * s, 17 * s)), fill=colour + (255,), width=int(1.5 * s),
                joint="curve")))
            return over(piece, text_layer(piece.size, (18, 12), "返回", cjk(13), colour, anchor="lm"))
        return draw
    return baked_strip(background, PAGE_BUTTONS[214], (50, 25),
                       [frame(SLATE, None), frame(GREEN_DARK, (226, 242, 232, 255))])


# ---------------------------------------------------------------- check box glyph

def check_glyph():
    size = 13
    strip = Image.new("RGB", (26, 13), WHITE)
    for frame, checked in enumerate((False, True)):
        def fn(d, s):
            if checked:
                d.rounded_rectangle((0, 0, size * s - 1, size * s - 1), 3 * s, fill=GREEN + (255,))
                d.line(((3 * s, 6.5 * s), (5.5 * s, 9 * s), (10 * s, 4 * s)), fill=(253, 253, 253, 255),
                       width=int(1.8 * s), joint="curve")
            else:
                d.rounded_rectangle((0, 0, size * s - 1, size * s - 1), 3 * s, fill=(252, 252, 252, 255),
                                    outline=(160, 176, 168, 255), width=s)
        layer = shape_layer((size, size), fn)
        tile = over(Image.new("RGBA", (size, size), WHITE + (255,)), layer)
        px = tile.load()
        alpha = layer.split()[3].load()
        for yy in range(size):
            for xx in range(size):
                # Pure white is the colour key: only the corners outside the box may be pure white.
                if alpha[xx, yy] > 0 and px[xx, yy][:3] == WHITE:
                    px[xx, yy] = (253, 253, 253, 255)
        strip.paste(tile.convert("RGB"), (frame * size, 0))
    return strip


# ---------------------------------------------------------------- progress bar

BAR_TOP = (64, 206, 120)
BAR_BOTTOM = (22, 146, 76)


def bar_column(height=13):
    col = vertical_gradient((1, height), BAR_TOP, BAR_BOTTOM)
    px = col.load()
    px[0, 2] = lerp(px[0, 2][:3], WHITE, 0.25) + (255,)  # a thin sheen line
    return col


def progress_track():
    w, h = 500, 15
    layer = shape_layer((w, h), rounded((0, 0, w, h), 7, fill=(208, 220, 213, 255)))
    inner = shape_layer((w, h), rounded((1, 1, w - 1, h - 1), 6, fill=TRACK + (255,)))
    return over(layer, inner)


def bar_cap(side):
    """A rounded end of the bar (5 x 13), opaque, its corners in the track colour."""
    w, h = 5, 13
    wide = 12
    fill = gradient_rounded((wide, h), (0, 0, wide, h), 6, BAR_TOP, BAR_BOTTOM)
    base = Image.new("RGBA", (wide, h), TRACK + (255,))
    piece = over(base, fill)
    return piece.crop((0, 0, w, h)) if side == "left" else piece.crop((wide - w, 0, wide, h))


def bar_head(phase):
    """The moving head (20 x 13): the bar's leading end with a light sweep at one of three phases."""
    w, h = 20, 13
    wide = 40
    body = gradient_rounded((wide, h), (0, 0, wide, h), 6, BAR_TOP, BAR_BOTTOM).crop((wide - w, 0, wide, h))
    shine = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cx = 3 + phase * 5
    ImageDraw.Draw(shine).polygon(((cx, h), (cx + 4, 0), (cx + 8, 0), (cx + 4, h)), fill=(255, 255, 255, 90))
    shine = shine.filter(ImageFilter.GaussianBlur(0.8))
    mask = body.split()[3]
    shine_alpha = Image.composite(shine.split()[3], Image.new("L", (w, h), 0), mask)
    shine.putalpha(shine_alpha)
    body = over(body, shine)
    return over(Image.new("RGBA", (w, h), TRACK + (255,)), body)


# ---------------------------------------------------------------- logo, notice, illustration

def mark(size):
    """The product mark: a rounded green tile with a white bolt."""
    s = size
    tile = gradient_rounded((s, s), (0, 0, s, s), max(2, s // 5), GREEN_LIGHT, GREEN_DARK)
    bolt = shape_layer((s, s), lambda d, k: d.polygon([
        (p[0] * s * k, p[1] * s * k) for p in
        ((0.58, 0.14), (0.26, 0.56), (0.47, 0.56), (0.40, 0.88), (0.74, 0.42), (0.53, 0.42), (0.62, 0.14))],
        fill=WHITE + (255,)))
    return over(tile, bolt)


def logo():
    w, h = 220, 35
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    m = mark(30)
    img.paste(m, (1, 2), m)
    img = over(img, text_layer((w, h), (38, 18), "Zelkor", latin_bold(20), WHITE, anchor="lm"))
    img = over(img, text_layer((w, h), (118, 12), TEXTS["logo_title"], cjk(13), MINT, anchor="lm"))
    img = over(img, text_layer((w, h), (118, 27), TEXTS["logo_subtitle"], cjk(11), (190, 226, 204), anchor="lm"))
    return img


def notice_picture():
    """240 x 73, stored as a 4-bit palette image with per-entry transparency."""
    w, h = 240, 73
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img = over(img, shape_layer((w, h), rounded((0, 4, w, h - 4), 10, fill=(236, 248, 241, 255),
                                                outline=(188, 226, 204, 255))))
    m = mark(40)
    img.paste(m, (14, 16), m)
    img = over(img, text_layer((w, h), (66, 27), TEXTS["notice_title"], cjk(22), GREEN_DARK, anchor="lm"))
    img = over(img, text_layer((w, h), (66, 50), TEXTS["notice_subtitle"], cjk(13), SLATE, anchor="lm"))
    return recoloured(to_palette_with_alpha(img))


def to_palette_with_alpha(img):
    """Maps an RGBA image to at most 16 palette entries, each with its own alpha."""
    opaque = img.convert("RGB").quantize(colors=11, method=Image.Quantize.MEDIANCUT)
    base = [tuple(opaque.getpalette()[i * 3:i * 3 + 3]) for i in range(11)]
    # Entry 0 transparent; the box's fill and edge also at half coverage for soft corners.
    entries = [((0, 0, 0), 0)] + [(c, 255) for c in base] + [((236, 248, 241), 128), ((188, 226, 204), 128),
                                                               (GREEN_DARK, 128), (SLATE, 128)]
    entries = entries[:16]

    def nearest(r, g, b, a):
        best, best_d = 0, None
        for i, ((pr, pg, pb), pa) in enumerate(entries):
            # compare premultiplied colours and alpha
            d = ((r * a - pr * pa) / 255) ** 2 + ((g * a - pg * pa) / 255) ** 2 + ((b * a - pb * pa) / 255) ** 2 + \
                (a - pa) ** 2 * 2
            if best_d is None or d < best_d:
                best, best_d = i, d
        return best

    out = Image.new("P", img.size)
    flat = []
    for e in entries:
        flat.extend(e[0])
    out.putpalette(flat + [0] * (768 - len(flat)))
    src = img.load()
    dst = out.load()
    cache = {}
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            p = src[x, y]
            if p not in cache:
                cache[p] = nearest(*p)
            dst[x, y] = cache[p]
    out.info["transparency"] = bytes(a for _, a in entries)
    return out


def chips(img, left, top, fill, outline, dot, text):
    """The edition's chips in a row from (left, top), each 28 rows high."""
    size = img.size
    x = left
    for label in CHIPS:
        img = over(img, shape_layer(size, rounded((x, top, x + CHIP_WIDTH, top + 28), 14, fill=fill,
                                                  outline=outline)))
        img = over(img, shape_layer(size, lambda d, s, x=x: d.ellipse(
            ((x + 10) * s, (top + 9) * s, (x + 20) * s, (top + 19) * s), fill=dot + (255,))))
        img = over(img, text_layer(size, (x + 27, top + 14), label, cjk(13), text, anchor="lm"))
        x += CHIP_WIDTH + CHIP_GAP
    return img


def custom_band(page):
    """The custom page's band: the chips, light on the dark band, drawn over it and stored opaque."""
    size = (len(CHIPS) * (CHIP_WIDTH + CHIP_GAP) - CHIP_GAP, 28)
    return baked_strip(page, CUSTOM_BAND, size, [
        lambda piece: chips(piece, 0, 0, fill=(255, 255, 255, 22), outline=(70, 140, 104, 255), dot=GREEN_LIGHT,
                            text=MINT)])


def illustration():
    w, h = 470, 170
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img = over(img, text_layer((w, h), (6, 30), TEXTS["headline"], cjk(26), SLATE, anchor="lm"))
    img = over(img, text_layer((w, h), (8, 64), TEXTS["strapline"], cjk(13), MUTED, anchor="lm"))
    img = chips(img, 6, 92, fill=(232, 247, 238, 255), outline=(174, 222, 194, 255), dot=GREEN, text=GREEN_DARK)
    # A speed gauge on the right.
    cx, cy, r = 372, 118, 74

    def gauge(d, s):
        box = ((cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s)
        d.arc(box, 180, 360, fill=(222, 234, 228, 255), width=14 * s)
        d.arc(box, 180, 315, fill=GREEN + (255,), width=14 * s)
        for i in range(11):
            a = math.radians(180 + i * 18)
            x0, y0 = cx + (r - 22) * math.cos(a), cy + (r - 22) * math.sin(a)
            x1, y1 = cx + (r - 30) * math.cos(a), cy + (r - 30) * math.sin(a)
            d.line((x0 * s, y0 * s, x1 * s, y1 * s), fill=(170, 190, 180, 255), width=2 * s)
        a = math.radians(300)
        d.line((cx * s, cy * s, (cx + (r - 26) * math.cos(a)) * s, (cy + (r - 26) * math.sin(a)) * s),
               fill=SLATE + (255,), width=4 * s)
        d.ellipse(((cx - 8) * s, (cy - 8) * s, (cx + 8) * s, (cy + 8) * s), fill=SLATE + (255,))
        d.ellipse(((cx - 3) * s, (cy - 3) * s, (cx + 3) * s, (cy + 3) * s), fill=WHITE + (255,))
    img = over(img, shape_layer((w, h), gauge))
    img = over(img, text_layer((w, h), (cx, cy + 34), "加速中", cjk(13), GREEN_DARK, anchor="mm"))
    # Network dots around the gauge.
    nodes = [(280, 40), (300, 20), (440, 30), (462, 62), (268, 84)]
    links = shape_layer((w, h), lambda d, s: [d.line((a[0] * s, a[1] * s, b[0] * s, b[1] * s),
                                                     fill=(190, 226, 206, 255), width=s)
                                              for a, b in zip(nodes, nodes[1:])])
    img = over(img, links)
    img = over(img, shape_layer((w, h), lambda d, s: [d.ellipse(((x - 4) * s, (y - 4) * s, (x + 4) * s,
                                                                   (y + 4) * s), fill=GREEN_LIGHT + (255,))
                                                         for x, y in nodes]))
    return img


# ---------------------------------------------------------------- icon

def write_icon(path):
    """An icon file with 16 to 48-pixel 32-bit bitmaps and a 256-pixel PNG."""
    entries = []
    for size in (16, 24, 32, 48, 256):
        img = recoloured(mark(size))
        if size == 256:
            buf = io.BytesIO()
            img.save(buf, "PNG")
            data = buf.getvalue()
        else:
            rows = []
            px = img.load()
            for y in range(size - 1, -1, -1):  # bottom-up
                rows.append(b"".join(bytes((px[x, y][2], px[x, y][1], px[x, y][0], px[x, y][3]))
                                     for x in range(size)))
            mask_stride = ((size + 31) // 32) * 4
            header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
            data = header + b"".join(rows) + bytes(mask_stride * size)
        entries.append((size, data))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        dim = 0 if size == 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in entries)
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- all images

def main():
    page = page_background()
    dialog = dialog_background()
    save_rgb(page, "page_background.png")                       # 201
    save_rgba(logo(), "logo.png")                                # 202
    save_rgba(baked_strip(page, PAGE_BUTTONS[205], (30, 20),
                          [window_glyph("close", False), window_glyph("close", True)]), "close_button.png")  # 205
    big = cjk(22)
    save_rgba(baked_strip(page, PAGE_BUTTONS[206], (204, 66), [
        shadowed(pill(GREEN_LIGHT, GREEN, "快速安装", big, WHITE)),
        shadowed(pill((74, 214, 134), GREEN_LIGHT, "快速安装", big, WHITE), alpha=110)]),
        "quick_install_button.png")                              # 206
    save_rgba(baked_strip(page, PAGE_BUTTONS[207], (30, 20),
                          [window_glyph("minimise", False), window_glyph("minimise", True)]),
              "minimise_button.png")                             # 207
    save_rgb(check_glyph(), "check_glyph.png")                   # 208
    save_rgba(baked_strip(page, PAGE_BUTTONS[209], (73, 24), [
        pill(None, None, "自定义安装", cjk(12), MINT, outline=(96, 170, 130, 255)),
        pill(GREEN, GREEN_DARK, "自定义安装", cjk(12), WHITE)]), "custom_install_button.png")  # 209
    save_rgba(path_frame(), "path_frame.png")                    # 210
    save_rgba(browse_frames(page), "browse_button.png")          # 211
    save_rgba(baked_strip(page, PAGE_BUTTONS[212], (144, 48), [
        # The status band starts 38 rows below the button's top: the body stays above it.
        shadowed(pill(GREEN_LIGHT, GREEN, "立即安装", cjk(17), WHITE), spread=3, body_height=32),
        shadowed(pill((74, 214, 134), GREEN_LIGHT, "立即安装", cjk(17), WHITE), spread=3, alpha=110,
                 body_height=32)]),
        "install_button.png")                                    # 212
    save_rgba(progress_track(), "progress_track.png")            # 213
    save_rgba(back_frames(page), "back_button.png")              # 214
    save_rgba(dialog, "dialog_background.png")                   # 215
    dialog_buttons = {
        216: ("退出安装", False), 217: ("继续安装", True),
        228: ("继续", True), 229: ("退出", False), 230: ("确定", True)}
    names = {216: "quit_button.png", 217: "continue_button.png", 228: "message_yes_button.png",
             229: "message_no_button.png", 230: "message_ok_button.png"}
    for image_id, (label, primary) in dialog_buttons.items():
        if primary:
            frames = [pill(GREEN_LIGHT, GREEN, label, cjk(13), WHITE, radius=5),
                      pill((74, 214, 134), GREEN_LIGHT, label, cjk(13), WHITE, radius=5)]
        else:
            frames = [pill(None, None, label, cjk(13), SLATE, radius=5, outline=(190, 204, 196, 255)),
                      pill((240, 246, 242), (226, 236, 230), label, cjk(13), SLATE, radius=5,
                           outline=(170, 190, 180, 255))]
        save_rgba(baked_strip(dialog, DIALOG_BUTTONS[image_id], (72, 26), frames), names[image_id])
    save_rgb(bar_cap("left"), "bar_left.png")                    # 218
    save_rgb(bar_column(), "bar_fill.png")                       # 219
    save_rgb(bar_cap("right"), "bar_right.png")                  # 220
    for i in range(3):
        save_rgb(bar_head(i), "bar_head%d.png" % (i + 1))        # 221 to 223
    save_rgba(notice_background(), "notice_background.png")      # 225
    save_rgba(illustration(), "illustration.png")                # 226
    save_rgba(custom_band(page), "custom_band.png")              # 231
    notice = notice_picture()
    notice.save(os.path.join(HERE, "notice_picture.png"), bits=4, transparency=notice.info["transparency"])  # 227
    write_icon(os.path.join(HERE, "zelkor.ico"))                 # icon group 128


if __name__ == "__main__":
    main()
