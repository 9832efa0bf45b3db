"""Small drawing helpers shared by the tile, sprite and menu painters.

Everything here is deterministic: random numbers come from generators seeded
with a CRC of a name, never from the clock or from Python's salted hash().
"""

import math
import random
import zlib

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"

CLEAR = (0, 0, 0, 0)


def rng(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def new(w, h, color=CLEAR):
    return Image.new("RGBA", (w, h), color)


def clamp8(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a if len(c) < 4 else c[3])


def shade(c, f):
    """Scales a colour's brightness; f > 1 lightens."""
    out = tuple(clamp8(v * f) for v in c[:3])
    return out + tuple(c[3:])


def mix(a, b, t):
    n = min(len(a), len(b))
    return tuple(clamp8(a[i] + (b[i] - a[i]) * t) for i in range(n))


def jitter(c, r, amount):
    d = r.randint(-amount, amount)
    return tuple(clamp8(v + d) for v in c[:3]) + tuple(c[3:])


def noise_fill(img, box, color, amount, r, speckle=0.0, speckle_color=None):
    """Fills a box (x0, y0, x1, y1 exclusive) with a noisy flat colour."""
    px = img.load()
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        for x in range(x0, x1):
            c = jitter(color, r, amount)
            if speckle and r.random() < speckle:
                c = jitter(speckle_color, r, amount)
            px[x, y] = rgba(c)


def darken_px(img, x, y, f):
    w, h = img.size
    if 0 <= x < w and 0 <= y < h:
        px = img.load()
        c = px[x, y]
        px[x, y] = shade(c[:3], f) + (c[3],)


def blend_px(img, x, y, color, alpha):
    """Blends colour over one pixel with the given opacity (0..1)."""
    w, h = img.size
    if not (0 <= x < w and 0 <= y < h) or alpha <= 0:
        return
    px = img.load()
    r0, g0, b0, a0 = px[x, y]
    a = min(1.0, alpha)
    na = a + (a0 / 255.0) * (1 - a)
    if na <= 0:
        return
    mixc = [
        (color[i] * a + (r0, g0, b0)[i] * (a0 / 255.0) * (1 - a)) / na for i in range(3)
    ]
    px[x, y] = (clamp8(mixc[0]), clamp8(mixc[1]), clamp8(mixc[2]), clamp8(na * 255))


def hline(img, x0, x1, y, color):
    ImageDraw.Draw(img).line([(x0, y), (x1, y)], fill=rgba(color))


def vline(img, x, y0, y1, color):
    ImageDraw.Draw(img).line([(x, y0), (x, y1)], fill=rgba(color))


def rect(img, box, color, outline=None):
    ImageDraw.Draw(img).rectangle(box, fill=rgba(color) if color else None,
                                  outline=rgba(outline) if outline else None)


def ellipse(img, box, color, outline=None):
    ImageDraw.Draw(img).ellipse(box, fill=rgba(color) if color else None,
                                outline=rgba(outline) if outline else None)


def polygon(img, pts, color, outline=None):
    ImageDraw.Draw(img).polygon(pts, fill=rgba(color) if color else None,
                                outline=rgba(outline) if outline else None)


def disc_shaded(img, cx, cy, radius, color, light=1.25, dark=0.7):
    """A disc lit from the top left: a sphere-like gradient."""
    px = img.load()
    w, h = img.size
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            if not (0 <= x < w and 0 <= y < h):
                continue
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > radius:
                continue
            t = (-(dx + dy) / (radius * 1.6)) * 0.5 + 0.5
            f = dark + (light - dark) * max(0.0, min(1.0, t))
            px[x, y] = rgba(shade(color, f))


def outline(img, color, diagonal=False):
    """Surrounds every opaque shape with a one-pixel outline."""
    w, h = img.size
    src = img.load()
    solid = [[src[x, y][3] > 96 for x in range(w)] for y in range(h)]
    out = img.copy()
    dst = out.load()
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        steps += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
    for y in range(h):
        for x in range(w):
            if solid[y][x]:
                continue
            for dx, dy in steps:
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and solid[ny][nx]:
                    dst[x, y] = rgba(color)
                    break
    return out


def soft_shadow(w, h, box, alpha):
    """An elliptic shadow blob, used under characters and objects."""
    img = new(w, h)
    px = img.load()
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    rx, ry = max(1, (x1 - x0) / 2), max(1, (y1 - y0) / 2)
    for y in range(h):
        for x in range(w):
            d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
            if d < 1:
                px[x, y] = (0, 0, 0, clamp8(alpha * (1 - d ** 2)))
    return img


def under(img, below):
    """Composites img over below (both the same size) and returns it."""
    out = below.copy()
    out.alpha_composite(img)
    return out


def font(size, bold=True, condensed=False, mono=False):
    if mono:
        name = "DejaVuSansMono-Bold.ttf" if bold else "DejaVuSansMono.ttf"
    elif condensed:
        name = "DejaVuSansCondensed-Bold.ttf" if bold else "DejaVuSansCondensed.ttf"
    else:
        name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(FONT_DIR + name, size)


def text_size(fnt, text):
    box = fnt.getbbox(text)
    return box[2] - box[0], box[3] - box[1], box


def draw_text(img, xy, text, fnt, color, outline_color=None, stroke=0, anchor="la",
              shadow=None):
    d = ImageDraw.Draw(img)
    if shadow:
        sx, sy, scol = shadow
        d.text((xy[0] + sx, xy[1] + sy), text, font=fnt, fill=rgba(scol), anchor=anchor,
               stroke_width=stroke, stroke_fill=rgba(scol))
    d.text(xy, text, font=fnt, fill=rgba(color), anchor=anchor, stroke_width=stroke,
           stroke_fill=rgba(outline_color) if outline_color else None)


def gradient_text(img, xy, text, fnt, top, bottom, outline_color, stroke, anchor="la",
                  shadow_offset=0):
    """Text filled with a vertical gradient, with an outline and a drop shadow."""
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    md.text(xy, text, font=fnt, fill=255, anchor=anchor)
    box = mask.getbbox()
    if box is None:
        return
    d = ImageDraw.Draw(img)
    if shadow_offset:
        d.text((xy[0] + shadow_offset, xy[1] + shadow_offset), text, font=fnt,
               fill=(0, 0, 0, 170), anchor=anchor, stroke_width=stroke,
               stroke_fill=(0, 0, 0, 170))
    d.text(xy, text, font=fnt, fill=rgba(outline_color), anchor=anchor, stroke_width=stroke,
           stroke_fill=rgba(outline_color))
    grad = new(w, h)
    gp = grad.load()
    y0, y1 = box[1], box[3]
    for y in range(y0, y1):
        c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
        for x in range(box[0], box[2]):
            gp[x, y] = rgba(c)
    img.paste(grad, (0, 0), mask)


def slice_tiles(img, size=32):
    """Cuts an image into size x size tiles, row by row."""
    w, h = img.size
    return [[img.crop((x, y, x + size, y + size)) for x in range(0, w, size)]
            for y in range(0, h, size)]
