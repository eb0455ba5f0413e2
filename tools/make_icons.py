#!/usr/bin/env python3
"""Draws the game's application icon (dist/linux/icons/<size>.png at 48, 64,
128, 256 and 512 pixels): an orange wedge sports car with speed streaks over a
chequered strip on a navy tile, in the colours of the interface. Shapes are
signed distance fields in a 512-unit square, so every size is drawn afresh and
edges are smooth at each. Run it again after changing a shape and commit what
it writes.

    tools/make_icons.py [--out DIR] [--sizes 48,64,...] [--check]

With --check nothing is written: it exits 1 when a file in DIR does not hold
the pixels it would draw.
"""
import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "dist", "linux", "icons"))
SIZES = (48, 64, 128, 256, 512)
UNITS = 512.0

NAVY = (0x0E, 0x1A, 0x2B)
PANEL = (0x16, 0x26, 0x3D)
EDGE = (0x2B, 0x44, 0x66)
ORANGE = (0xFF, 0x5A, 0x1F)
ORANGE_DARK = (0xD9, 0x43, 0x0F)
WHITE = (0xF4, 0xF7, 0xFB)
GREY = (0xA9, 0xB8, 0xCC)
SILVER = (0xC9, 0xD3, 0xDE)
GOLD = (0xFF, 0xC8, 0x3D)
TYRE = (0x06, 0x0B, 0x14)


# --- distance fields: negative inside, in units -----------------------------

def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[j]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, (wx - ex * h) ** 2 + (wy - ey * h) ** 2)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)
    return d


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def inter(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


# --- paints: colour (r, g, b, a) at a point ---------------------------------

def flat(rgb, alpha=1.0):
    return lambda x, y: (rgb[0], rgb[1], rgb[2], alpha)


def vertical(top, bottom, y0, y1, alpha=1.0):
    def p(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[k] + (bottom[k] - top[k]) * t for k in range(3)) + (alpha,)
    return p


def horizontal_fade(rgb, x0, x1, a0, a1):
    def p(x, y):
        t = max(0.0, min(1.0, (x - x0) / (x1 - x0)))
        return (rgb[0], rgb[1], rgb[2], a0 + (a1 - a0) * t)
    return p


# --- the picture ------------------------------------------------------------

TILE = rounded_box(256, 256, 232, 232, 96)
# The car group is drawn a little smaller than its design and moved up into the tile's middle.
SCALE, SHIFT_X, SHIFT_Y = 0.98, -14.0, -52.0


def at(x, y):
    return x * SCALE + SHIFT_X, y * SCALE + SHIFT_Y


def pts(*points):
    return [at(x, y) for x, y in points]


def disc(x, y, r):
    return circle(*at(x, y), r * SCALE)


def bar(ax, ay, bx, by, r):
    return capsule(*at(ax, ay), *at(bx, by), r * SCALE)


REAR_WHEEL = (178, 338)
FRONT_WHEEL = (382, 338)
CHEQUER_TOP = 336


def chequers(x, y):
    """Two rows of 32-unit squares, white on navy, fading toward the sides."""
    col = int(math.floor((x - 16) / 32.0))
    row = int(math.floor((y - CHEQUER_TOP) / 32.0))
    white = (col + row) % 2 == 0
    fade = 1.0 - min(1.0, abs(x - 256) / 236.0) ** 2
    return (WHITE[0], WHITE[1], WHITE[2], 0.9 * fade if white else 0.0)


def shapes():
    body = polygon(pts((96, 346), (92, 290), (112, 276), (204, 262), (258, 214), (326, 206),
                       (380, 244), (452, 258), (474, 286), (470, 330), (452, 346)))
    body = minus(minus(body, disc(*REAR_WHEEL, 54)), disc(*FRONT_WHEEL, 54))
    lower = inter(body, lambda x, y: at(0, 300)[1] - y)
    stripe = inter(body, polygon(pts((96, 288), (470, 278), (470, 290), (96, 300))))
    yield TILE, vertical(PANEL, NAVY, 24, 488)
    yield minus(TILE, rounded_box(256, 256, 226, 226, 90)), flat(EDGE)
    yield inter(TILE, lambda x, y: max(CHEQUER_TOP - y, y - CHEQUER_TOP - 64)), chequers
    for y, x0, length in ((236, 64, 110), (276, 60, 70), (316, 68, 56)):
        yield bar(x0, y, x0 + length, y, 7), horizontal_fade(ORANGE, *at(x0, 0)[:1], at(x0 + length, 0)[0], 0.1, 1.0)
    yield bar(96, 381, 470, 381, 4), flat(EDGE)
    yield body, vertical((0xFF, 0x7A, 0x45), ORANGE, *[at(0, v)[1] for v in (206, 300)])
    yield lower, flat(ORANGE_DARK)
    yield stripe, flat(WHITE)
    yield polygon(pts((222, 262), (264, 224), (318, 218), (358, 254))), vertical(EDGE, NAVY, *[at(0, v)[1] for v in (218, 262)])
    yield bar(272, 232, 318, 226, 3), flat(GREY, 0.8)
    yield polygon(pts((446, 266), (470, 276), (468, 286), (444, 280))), flat(GOLD)
    yield polygon(pts((93, 300), (104, 300), (104, 318), (94, 318))), flat((0xFF, 0x2E, 0x3A))
    for cx, cy in (REAR_WHEEL, FRONT_WHEEL):
        yield disc(cx, cy, 42), flat(TYRE)
        top, bottom = at(0, cy - 24)[1], at(0, cy + 24)[1]
        yield disc(cx, cy, 24), vertical(WHITE, SILVER, top, bottom)
        yield disc(cx, cy, 9), flat(EDGE)


def bbox(field, px):
    """The part of the square where a field can cover anything, from a coarse scan."""
    step = 8.0
    xs, ys = [], []
    y = step / 2
    while y < UNITS:
        x = step / 2
        while x < UNITS:
            if field(x, y) < step * 0.75 + px:
                xs.append(x)
                ys.append(y)
            x += step
        y += step
    if not xs:
        return None
    pad = step + px
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def render(size, layers):
    px = UNITS / size
    img = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied, 0..1
    for field, paint, box in layers:
        if box is None:
            continue
        i0, j0 = max(0, int(box[0] / px)), max(0, int(box[1] / px))
        i1, j1 = min(size, int(box[2] / px) + 1), min(size, int(box[3] / px) + 1)
        for j in range(j0, j1):
            y = (j + 0.5) * px
            row = j * size
            for i in range(i0, i1):
                x = (i + 0.5) * px
                cover = 0.5 - field(x, y) / px
                if cover <= 0.0:
                    continue
                r, g, b, a = paint(x, y)
                a *= min(1.0, cover)
                if a <= 0.0:
                    continue
                d = img[row + i]
                keep = 1.0 - a
                d[0] = r / 255.0 * a + d[0] * keep
                d[1] = g / 255.0 * a + d[1] * keep
                d[2] = b / 255.0 * a + d[2] * keep
                d[3] = a + d[3] * keep
    return img


def scanlines(size, img):
    """The image as PNG scanlines: a filter byte 0, then RGBA bytes, per row."""
    raw = bytearray()
    for j in range(size):
        raw.append(0)  # no filter
        for i in range(size):
            r, g, b, a = img[j * size + i]
            if a > 0:
                raw += bytes(int(round(min(1.0, c / a) * 255)) for c in (r, g, b))
            else:
                raw += b"\0\0\0"
            raw.append(int(round(a * 255)))
    return bytes(raw)


def to_png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def png_scanlines(path):
    """The unfiltered scanlines of a PNG this script wrote (filter 0 on every row)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return zlib.decompress(idat)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--sizes", default=",".join(str(s) for s in SIZES))
    ap.add_argument("--check", action="store_true", help="compare with the files in --out, write nothing")
    args = ap.parse_args()
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    stale = []
    for size in (int(s) for s in args.sizes.split(",")):
        px = UNITS / size
        layers = [(f, p, bbox(f, px)) for f, p in ((inter(TILE, f), p) for f, p in shapes())]
        path = os.path.join(args.out, f"{size}.png")
        raw = scanlines(size, render(size, layers))
        if args.check:
            if not os.path.exists(path) or png_scanlines(path) != raw:
                stale.append(path)
            continue
        with open(path + ".tmp", "wb") as out:
            out.write(to_png(size, raw))
        os.replace(path + ".tmp", path)
        print(path)
    if stale:
        print("not what tools/make_icons.py draws: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
