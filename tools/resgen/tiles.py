"""The tile set: one column of 32 x 32 tiles, numbered from 1.

Each entry is (key, description, image). The level refers to tiles by key;
the numbers follow from the order of TILES, so new tiles go at the end of
their group and the map is regenerated with them.
"""

import math

from PIL import Image, ImageDraw

from . import paint as P

T = 32

ASPHALT = (62, 64, 70)
LINE = (226, 222, 204)
PAVING = (158, 154, 146)
CURB = (190, 188, 182)
GRASS = (74, 122, 52)
GRAVEL = (132, 120, 100)
PLAZA = (176, 168, 150)
ARENA = (72, 66, 72)
WOOD = (140, 98, 60)
CONCRETE = (120, 122, 124)
STONE = (112, 104, 96)


# ---------------------------------------------------------------- ground

def asphalt(name, cracks=0, stain=False):
    r = P.rng(name)
    img = P.new(T, T)
    P.noise_fill(img, (0, 0, T, T), ASPHALT, 6, r, speckle=0.08,
                 speckle_color=(92, 94, 100))
    if stain:
        stain_img = P.soft_shadow(T, T, (4, 8, 26, 24), 70)
        img.alpha_composite(stain_img)
    for _ in range(cracks):
        x, y = r.randint(4, 27), r.randint(4, 27)
        for _ in range(r.randint(6, 12)):
            P.darken_px(img, x, y, 0.6)
            x += r.choice((-1, 0, 1))
            y += r.choice((0, 1, 1))
            x = max(0, min(31, x))
            y = max(0, min(31, y))
    return img


def road_line(vertical):
    img = asphalt("road-line")
    px = img.load()
    r = P.rng("road-line-wear")
    for a in range(6, 26):
        for b in range(14, 18):
            x, y = (b, a) if vertical else (a, b)
            if r.random() < 0.9:
                px[x, y] = P.rgba(P.jitter(LINE, r, 8))
    return img


def manhole():
    img = asphalt("manhole")
    P.ellipse(img, (5, 5, 26, 26), (48, 48, 50), outline=(30, 30, 32))
    P.ellipse(img, (8, 8, 23, 23), None, outline=(70, 70, 72))
    for i in range(9, 23, 3):
        P.hline(img, 9, 22, i, (66, 66, 68))
    P.hline(img, 7, 24, 27, (90, 92, 98))
    return img


def zebra(vertical_bars):
    img = asphalt("zebra")
    px = img.load()
    r = P.rng("zebra-wear")
    for a in range(T):
        if a % 11 >= 6:
            continue
        for b in range(T):
            x, y = (a, b) if vertical_bars else (b, a)
            if r.random() < 0.93:
                px[x, y] = P.rgba(P.jitter(LINE, r, 7))
    return img


def sidewalk(name, curb=None):
    r = P.rng(name)
    img = P.new(T, T)
    P.noise_fill(img, (0, 0, T, T), PAVING, 5, r)
    px = img.load()
    # Slabs of 16 x 16 with dark joints and a light lit edge.
    for y in range(T):
        for x in range(T):
            if x % 16 == 0 or y % 16 == 0:
                px[x, y] = P.rgba(P.shade(PAVING, 0.72))
            elif x % 16 == 1 or y % 16 == 1:
                px[x, y] = P.rgba(P.shade(px[x, y][:3], 1.08))
    for _ in range(3):
        x, y = r.randint(2, 29), r.randint(2, 29)
        P.darken_px(img, x, y, 0.85)
    if curb:
        for i in range(T):
            for j in range(5):
                x, y = {"n": (i, j), "s": (i, T - 1 - j), "w": (j, i), "e": (T - 1 - j, i)}[curb]
                c = CURB if j >= 1 else (70, 70, 72)
                if j == 4:
                    c = P.shade(CURB, 0.8)
                px[x, y] = P.rgba(P.jitter(c, r, 4))
    return img


def grass(name, flowers=False):
    r = P.rng(name)
    img = P.new(T, T)
    P.noise_fill(img, (0, 0, T, T), GRASS, 9, r)
    px = img.load()
    for _ in range(60):
        x, y = r.randint(0, 31), r.randint(1, 31)
        px[x, y] = P.rgba(P.shade(GRASS, 1.3))
        px[x, y - 1] = P.rgba(P.shade(GRASS, 1.15))
    for _ in range(25):
        x, y = r.randint(0, 31), r.randint(0, 31)
        px[x, y] = P.rgba(P.shade(GRASS, 0.72))
    if flowers:
        for _ in range(7):
            x, y = r.randint(2, 29), r.randint(2, 29)
            col = r.choice([(240, 220, 90), (240, 240, 240), (220, 110, 160), (150, 170, 240)])
            for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 0), (0, -1)):
                px[x + dx, y + dy] = P.rgba(col if (dx, dy) != (0, 0) else (250, 200, 60))
    return img


def gravel():
    r = P.rng("gravel")
    img = P.new(T, T)
    P.noise_fill(img, (0, 0, T, T), GRAVEL, 10, r)
    for _ in range(70):
        x, y = r.randint(0, 30), r.randint(0, 30)
        c = P.jitter((160, 150, 130), r, 18)
        P.rect(img, (x, y, x + 1, y), c)
        P.darken_px(img, x, y + 1, 0.7)
    return img


def stones(name, base, size, bevel, jitter_amount, moss=False):
    """Square paving stones with a lit top-left bevel."""
    r = P.rng(name)
    img = P.new(T, T)
    px = img.load()
    for by in range(0, T, size):
        for bx in range(0, T, size):
            c = P.jitter(base, r, jitter_amount)
            for y in range(by, by + size):
                for x in range(bx, bx + size):
                    lx, ly = x - bx, y - by
                    col = P.jitter(c, r, 4)
                    if lx == 0 or ly == 0:
                        col = P.shade(base, 0.55)
                    elif lx == 1 or ly == 1:
                        col = P.shade(col, bevel)
                    elif lx == size - 1 or ly == size - 1:
                        col = P.shade(col, 0.82)
                    px[x, y] = P.rgba(col)
    if moss:
        for _ in range(14):
            x, y = r.randint(1, 30), r.randint(1, 30)
            px[x, y] = P.rgba(P.jitter((70, 96, 60), r, 10))
    return img


def arena_stone(name, cracks):
    r = P.rng(name)
    img = stones(name, ARENA, 16, 1.18, 8)
    for _ in range(cracks):
        x, y = r.randint(3, 28), r.randint(3, 28)
        for _ in range(r.randint(5, 9)):
            P.darken_px(img, x, y, 0.55)
            x = max(0, min(31, x + r.choice((-1, 1, 0))))
            y = max(0, min(31, y + r.choice((1, 0))))
    return img


def sigil_sheet():
    """A glowing red rune circle over the arena stones, 3 x 3 tiles."""
    img = P.new(96, 96)
    for ty in range(3):
        for tx in range(3):
            img.paste(arena_stone("arena-sigil-%d-%d" % (tx, ty), 0), (tx * 32, ty * 32))
    glow = P.new(96, 96)
    px = glow.load()
    cx = cy = 48
    for y in range(96):
        for x in range(96):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = 0
            for ring, width in ((42, 2.2), (34, 1.6), (14, 1.5)):
                a = max(a, 1 - abs(d - ring) / width)
            ang = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
            # Eight spokes between the rings, like a compass.
            for k in range(8):
                sa = ang - k * math.pi / 4
                sa = (sa + math.pi) % (2 * math.pi) - math.pi
                if 14 < d < 34 and abs(sa) * d < (1.4 if k % 2 == 0 else 0.8):
                    a = max(a, 0.9 if k % 2 == 0 else 0.6)
            if a > 0:
                px[x, y] = (200, 30, 24, P.clamp8(a * 230))
            elif 34 < d < 42:
                px[x, y] = (90, 10, 10, 60)
    # A square turned on its corner inside the outer ring.
    d = ImageDraw.Draw(glow)
    pts = [(cx + 30 * math.cos(k * math.pi / 2), cy + 30 * math.sin(k * math.pi / 2))
           for k in range(5)]
    d.line(pts, fill=(230, 60, 40, 200), width=2)
    img.alpha_composite(glow)
    return img


def planks(name):
    r = P.rng(name)
    img = P.new(T, T)
    px = img.load()
    for row in range(4):
        c = P.jitter(WOOD, r, 12)
        offset = r.randint(0, 31)
        for y in range(row * 8, row * 8 + 8):
            for x in range(T):
                col = P.jitter(c, r, 5)
                if y % 8 == 0:
                    col = P.shade(WOOD, 0.55)
                elif (x + offset) % 32 == 0:
                    col = P.shade(WOOD, 0.6)
                elif r.random() < 0.05:
                    col = P.shade(c, 0.85)
                px[x, y] = P.rgba(col)
    return img


def concrete_floor():
    r = P.rng("concrete-floor")
    img = P.new(T, T)
    P.noise_fill(img, (0, 0, T, T), CONCRETE, 4, r)
    px = img.load()
    for i in range(T):
        px[i, 0] = P.rgba(P.shade(CONCRETE, 0.8))
        px[0, i] = P.rgba(P.shade(CONCRETE, 0.8))
    stain = P.soft_shadow(T, T, (12, 14, 28, 24), 40)
    img.alpha_composite(stain)
    return img


# ---------------------------------------------------------------- shadows

def shadow(kind):
    img = P.new(T, T)
    px = img.load()
    for y in range(T):
        for x in range(T):
            a = 0.0
            if kind in ("top", "topleft"):
                a = max(a, 1 - y / 11)
            if kind in ("left", "topleft"):
                a = max(a, 1 - x / 8)
            if kind == "corner":
                a = max(a, 1 - math.hypot(x, y) / 9)
            if a > 0:
                px[x, y] = (10, 10, 20, P.clamp8(a * 120))
    return img


# ---------------------------------------------------------------- objects

def with_shadow(img, box, alpha=110):
    sh = P.soft_shadow(img.size[0], img.size[1], box, alpha)
    sh.alpha_composite(img)
    return sh


def crate():
    r = P.rng("crate")
    img = P.new(T, T)
    c = (168, 122, 70)
    P.rect(img, (3, 3, 28, 28), c)
    px = img.load()
    for y in range(4, 28):
        for x in range(4, 28):
            col = P.jitter(c, r, 8)
            if (y - 4) % 6 == 5:
                col = P.shade(c, 0.6)
            px[x, y] = P.rgba(col)
    frame = P.shade(c, 0.7)
    P.rect(img, (3, 3, 28, 28), None, outline=(70, 44, 20))
    P.rect(img, (4, 4, 27, 6), frame)
    P.rect(img, (4, 25, 27, 27), P.shade(c, 0.6))
    P.rect(img, (4, 4, 6, 27), frame)
    P.rect(img, (25, 4, 27, 27), P.shade(c, 0.6))
    ImageDraw.Draw(img).line([(6, 24), (24, 6)], fill=P.rgba(frame), width=3)
    P.hline(img, 4, 26, 4, P.shade(c, 1.25))
    for x, y in ((5, 5), (26, 5), (5, 26), (26, 26)):
        px[x, y] = (60, 60, 64, 255)
    return with_shadow(img, (5, 8, 34, 34))


def barrel():
    img = P.new(T, T)
    P.disc_shaded(img, 15.5, 15.5, 12, (180, 40, 34))
    P.ellipse(img, (4, 4, 27, 27), None, outline=(90, 20, 16))
    P.ellipse(img, (8, 8, 23, 23), None, outline=(130, 30, 24))
    P.ellipse(img, (17, 9, 21, 13), (200, 200, 190), outline=(80, 80, 80))
    P.ellipse(img, (7, 7, 12, 12), None, outline=(230, 120, 110))
    return with_shadow(img, (6, 8, 32, 32))


def sandbags():
    r = P.rng("sandbags")
    img = P.new(T, T)
    c = (176, 160, 118)
    for row in range(3):
        y0 = 2 + row * 10
        shift = 0 if row % 2 == 0 else -8
        for k in range(3):
            x0 = shift + k * 16
            box = (max(0, x0), y0, min(31, x0 + 15), y0 + 9)
            if box[2] - box[0] < 4:
                continue
            col = P.jitter(c, r, 10)
            P.ellipse(img, box, P.shade(col, 0.72))
            P.ellipse(img, (box[0] + 1, box[1], box[2] - 1, box[3] - 2), col)
            P.hline(img, box[0] + 3, box[2] - 3, box[1] + 2, P.shade(col, 1.2))
    img = P.outline(img, (70, 60, 40))
    return with_shadow(img, (0, 6, 34, 35), 90)


def jersey():
    r = P.rng("jersey")
    img = P.new(T, T)
    c = (178, 176, 170)
    P.rect(img, (1, 8, 30, 24), P.shade(c, 0.75))
    P.noise_fill(img, (2, 10, 30, 22), c, 5, r)
    P.rect(img, (2, 14, 29, 17), P.shade(c, 1.15))
    for x in range(2, 30):
        if (x // 4) % 2 == 0:
            for y in (10, 11, 20, 21):
                img.putpixel((x, y), (200, 50, 40, 255))
        else:
            for y in (10, 11, 20, 21):
                img.putpixel((x, y), (235, 235, 230, 255))
    P.rect(img, (1, 8, 30, 24), None, outline=(70, 70, 72))
    return with_shadow(img, (2, 12, 34, 30), 100)


def lamp_base():
    img = P.new(T, T)
    P.ellipse(img, (11, 21, 20, 28), (60, 64, 70), outline=(30, 32, 36))
    P.rect(img, (14, 0, 17, 24), (70, 76, 84))
    P.vline(img, 14, 0, 24, (110, 118, 128))
    P.vline(img, 17, 0, 24, (40, 44, 50))
    return with_shadow(img, (12, 22, 30, 31), 90)


def lamp_top():
    img = P.new(T, T)
    glow = P.soft_shadow(T, T, (2, 0, 30, 26), 0)
    px = glow.load()
    for y in range(T):
        for x in range(T):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 11)
            if d < 13:
                px[x, y] = (255, 220, 140, P.clamp8((1 - d / 13) * 110))
    img.alpha_composite(glow)
    P.rect(img, (14, 14, 17, 31), (70, 76, 84))
    P.vline(img, 14, 14, 31, (110, 118, 128))
    P.vline(img, 17, 14, 31, (40, 44, 50))
    P.rect(img, (9, 7, 22, 14), (52, 56, 62), outline=(28, 30, 34))
    P.rect(img, (11, 12, 20, 15), (255, 236, 170))
    P.hline(img, 10, 21, 8, (96, 102, 110))
    return img


def dumpster():
    r = P.rng("dumpster")
    img = P.new(T, T)
    c = (46, 108, 70)
    P.rect(img, (1, 5, 30, 27), P.shade(c, 0.7))
    P.noise_fill(img, (2, 6, 30, 26), c, 5, r)
    P.hline(img, 2, 29, 15, P.shade(c, 0.55))
    P.hline(img, 2, 29, 16, P.shade(c, 1.2))
    P.hline(img, 2, 29, 6, P.shade(c, 1.3))
    for x in (6, 25):
        P.rect(img, (x - 1, 9, x + 1, 12), (150, 150, 150))
    P.rect(img, (1, 5, 30, 27), None, outline=(20, 40, 28))
    return with_shadow(img, (2, 9, 34, 32), 110)


def planter():
    img = P.new(T, T)
    P.rect(img, (3, 6, 28, 28), (140, 138, 132), outline=(80, 78, 74))
    P.rect(img, (5, 8, 26, 26), (92, 70, 50))
    r = P.rng("planter")
    for k in range(9):
        cx, cy = 15 + r.randint(-6, 6), 15 + r.randint(-7, 5)
        P.disc_shaded(img, cx, cy, r.randint(4, 6), P.jitter((62, 128, 56), r, 12))
    img = P.outline(img, (30, 50, 24))
    return with_shadow(img, (4, 10, 33, 32), 100)


def bench():
    img = P.new(T, T)
    wood = (150, 104, 60)
    for y in (9, 14, 19):
        P.rect(img, (2, y, 29, y + 3), wood, outline=(80, 52, 28))
        P.hline(img, 3, 28, y + 1, P.shade(wood, 1.2))
    for x in (4, 26):
        P.rect(img, (x, 8, x + 1, 23), (50, 50, 56))
    return with_shadow(img, (2, 12, 33, 29), 90)


def pillar():
    img = P.new(T, T)
    P.disc_shaded(img, 15.5, 15.5, 13.5, (150, 142, 130))
    P.ellipse(img, (2, 2, 29, 29), None, outline=(70, 64, 58))
    P.ellipse(img, (6, 6, 25, 25), None, outline=(110, 104, 96))
    P.disc_shaded(img, 15.5, 15.5, 7, (170, 162, 150))
    return with_shadow(img, (4, 6, 34, 34), 130)


def brazier():
    img = P.new(T, T)
    P.disc_shaded(img, 15.5, 16.5, 12, (70, 60, 56))
    P.ellipse(img, (3, 4, 28, 29), None, outline=(30, 26, 24))
    r = P.rng("brazier")
    for k in range(40):
        a = r.random() * 2 * math.pi
        d = r.random() ** 0.5 * 8
        x, y = int(15.5 + math.cos(a) * d), int(16.5 + math.sin(a) * d)
        col = P.mix((255, 240, 150), (230, 70, 20), d / 8)
        P.rect(img, (x, y, x + 1, y + 1), col)
    P.ellipse(img, (12, 13, 19, 20), (255, 250, 210))
    return with_shadow(img, (4, 8, 33, 34), 110)


def trunk():
    img = P.new(T, T)
    P.ellipse(img, (7, 9, 24, 26), (92, 72, 52), outline=(60, 46, 32))
    P.disc_shaded(img, 15.5, 17, 5, (110, 78, 48))
    return img


def supply_box():
    """The box a player opens: an olive supply case with a yellow star."""
    r = P.rng("supply-box")
    img = P.new(T, T)
    c = (86, 104, 56)
    P.rect(img, (2, 4, 29, 28), P.shade(c, 0.65))
    P.noise_fill(img, (3, 5, 29, 27), c, 4, r)
    P.hline(img, 3, 28, 5, P.shade(c, 1.35))
    P.vline(img, 3, 5, 27, P.shade(c, 1.2))
    P.hline(img, 3, 28, 15, P.shade(c, 0.55))
    P.hline(img, 3, 28, 16, P.shade(c, 1.15))
    star = [(15.5 + (7 if k % 2 == 0 else 3) * math.cos(-math.pi / 2 + k * math.pi / 5),
             10.5 + (7 if k % 2 == 0 else 3) * math.sin(-math.pi / 2 + k * math.pi / 5) + 0.5)
            for k in range(10)]
    P.polygon(img, star, (240, 200, 60), outline=(150, 110, 20))
    for x in (6, 25):
        P.rect(img, (x - 2, 14, x + 2, 18), (196, 196, 190), outline=(70, 70, 70))
    P.rect(img, (12, 20, 19, 25), (40, 48, 30))
    P.rect(img, (2, 4, 29, 28), None, outline=(30, 38, 18))
    return with_shadow(img, (3, 9, 34, 33), 120)


def door(vertical):
    img = P.new(T, T)
    wood = (122, 74, 40)
    r = P.rng("door")
    P.rect(img, (0, 9, 31, 22), (96, 90, 84))
    P.rect(img, (3, 10, 28, 21), wood)
    px = img.load()
    for y in range(11, 21):
        for x in range(4, 28):
            col = P.jitter(wood, r, 6)
            if (x - 4) % 6 == 0:
                col = P.shade(wood, 0.7)
            px[x, y] = P.rgba(col)
    P.rect(img, (3, 10, 28, 21), None, outline=(60, 34, 16))
    P.rect(img, (0, 8, 3, 23), (150, 140, 130), outline=(70, 64, 58))
    P.rect(img, (28, 8, 31, 23), (150, 140, 130), outline=(70, 64, 58))
    P.rect(img, (21, 14, 24, 17), (230, 190, 80), outline=(110, 80, 20))
    if vertical:
        img = img.transpose(Image.Transpose.ROTATE_90)
    return img


def stone_wall(face):
    r = P.rng("stone-wall-%s" % face)
    img = P.new(T, T)
    px = img.load()
    top_h = 10 if face else T
    for y in range(T):
        row_h = 8
        for x in range(T):
            if y < top_h:
                by, bx = y // 8, (x + (y // 8) * 7) // 11
                col = P.jitter(P.shade(STONE, 1.1 + ((bx * 7 + by * 3) % 5) * 0.03), r, 5)
                if y % 8 == 0 or (x + (y // 8) * 7) % 11 == 0:
                    col = P.shade(STONE, 0.75)
            else:
                yy = y - top_h
                by = yy // row_h
                off = 8 if by % 2 else 0
                col = P.jitter(P.shade(STONE, 0.82), r, 5)
                if yy % row_h == 0 or (x + off) % 16 == 0:
                    col = P.shade(STONE, 0.5)
                elif yy % row_h == 1:
                    col = P.shade(col, 1.12)
                col = P.shade(col, 1 - 0.25 * (yy / (T - top_h)))
            px[x, y] = P.rgba(col)
    if face:
        P.hline(img, 0, 31, top_h, (48, 44, 40))
        P.hline(img, 0, 31, 0, P.shade(STONE, 1.35))
    return img


# ---------------------------------------------------------------- cars

CAR_COLORS = {
    "red": (184, 42, 36),
    "blue": (44, 86, 168),
    "white": (214, 214, 210),
    "taxi": (226, 186, 40),
    "army": (86, 102, 62),
}


def car_sheet(color_name, wreck=False):
    """A car seen from above, 64 x 32, front to the right."""
    r = P.rng("car-" + color_name + ("-wreck" if wreck else ""))
    img = P.new(64, 32)
    body = CAR_COLORS.get(color_name, (70, 60, 56))
    if wreck:
        body = (70, 56, 48)
    # Wheels peek out at the sides.
    for x in (12, 44):
        P.rect(img, (x, 3, x + 8, 6), (20, 20, 22))
        P.rect(img, (x, 25, x + 8, 28), (20, 20, 22))
    P.rect(img, (3, 5, 60, 26), P.shade(body, 0.6))
    ImageDraw.Draw(img).rounded_rectangle((3, 5, 60, 26), radius=6, fill=P.rgba(body),
                                          outline=(20, 20, 22, 255))
    px = img.load()
    for y in range(6, 26):
        for x in range(4, 60):
            if px[x, y][3] and px[x, y][:3] == body:
                f = 1.12 if y < 12 else (0.88 if y > 20 else 1.0)
                col = P.jitter(P.shade(body, f), r, 3)
                if wreck and r.random() < 0.35:
                    col = P.jitter((40, 32, 28), r, 10) if r.random() < 0.6 else \
                        P.jitter((140, 80, 40), r, 20)
                px[x, y] = P.rgba(col)
    glass = (60, 80, 100) if not wreck else (30, 30, 32)
    # Windscreen (front, right), rear window, roof between.
    P.polygon(img, [(40, 8), (47, 10), (47, 21), (40, 23)], glass)
    P.polygon(img, [(14, 9), (19, 9), (19, 22), (14, 22)], P.shade(glass, 0.9))
    roof = P.shade(body, 1.08) if not wreck else (50, 42, 38)
    P.rect(img, (20, 9, 39, 22), roof)
    P.hline(img, 20, 39, 9, P.shade(roof, 1.2))
    if not wreck:
        P.hline(img, 41, 46, 10, (150, 180, 200))
        P.rect(img, (57, 7, 59, 10), (250, 244, 200))
        P.rect(img, (57, 21, 59, 24), (250, 244, 200))
        P.rect(img, (4, 7, 5, 10), (200, 30, 30))
        P.rect(img, (4, 21, 5, 24), (200, 30, 30))
        if color_name == "taxi":
            P.rect(img, (27, 13, 32, 18), (250, 250, 240), outline=(40, 40, 40))
        if color_name == "army":
            P.ellipse(img, (25, 11, 34, 20), None, outline=(230, 230, 200))
    else:
        for _ in range(5):
            x, y = r.randint(8, 55), r.randint(8, 22)
            P.ellipse(img, (x - 2, y - 2, x + 2, y + 2), (24, 20, 18))
    sh = P.soft_shadow(64, 32, (3, 9, 66, 33), 120)
    sh.alpha_composite(img)
    return sh


def car_tiles(color_name, vertical, wreck=False):
    img = car_sheet(color_name, wreck)
    if vertical:
        # Front down, shadow stays to the lower right.
        img = car_sheet(color_name, wreck).transpose(Image.Transpose.ROTATE_270)
        return [img.crop((0, 0, 32, 32)), img.crop((0, 32, 32, 64))]
    return [img.crop((0, 0, 32, 32)), img.crop((32, 0, 64, 32))]


# ---------------------------------------------------------------- trees

def canopy_sheet():
    r = P.rng("canopy")
    img = P.new(96, 96)
    blobs = []
    for k in range(22):
        a = r.random() * 2 * math.pi
        d = r.random() ** 0.6 * 26
        blobs.append((48 + math.cos(a) * d, 47 + math.sin(a) * d, r.uniform(12, 17)))
    blobs.sort(key=lambda b: b[1] + b[0] * 0.3)
    base = (58, 112, 48)
    for cx, cy, rad in blobs:
        P.disc_shaded(img, cx, cy, rad, P.jitter(base, r, 10), light=1.3, dark=0.62)
    px = img.load()
    for _ in range(260):
        x, y = r.randint(10, 85), r.randint(10, 85)
        if px[x, y][3]:
            px[x, y] = P.rgba(P.shade(px[x, y][:3], r.choice((0.8, 1.2))))
    img = P.outline(img, (28, 52, 24))
    sh = P.new(96, 96)
    sh.alpha_composite(P.soft_shadow(96, 96, (14, 18, 94, 94), 70))
    sh.alpha_composite(img)
    return sh


# ---------------------------------------------------------------- buildings

STYLES = {
    "a": {"roof": (168, 82, 60), "rim": (120, 56, 42), "wall": (150, 74, 56),
          "kind": "tiles", "name": "red tiled roof, brick front"},
    "b": {"roof": (122, 122, 118), "rim": (168, 166, 160), "wall": (148, 148, 142),
          "kind": "gravel", "name": "grey flat roof, concrete front"},
    "c": {"roof": (58, 116, 118), "rim": (40, 80, 84), "wall": (204, 184, 144),
          "kind": "metal", "name": "teal metal roof, plaster front"},
    "w": {"roof": (84, 88, 98), "rim": (58, 60, 68), "wall": (112, 116, 124),
          "kind": "warehouse", "name": "warehouse roof, metal front"},
}


def roof_texture(style, name, w, h):
    s = STYLES[style]
    r = P.rng(name)
    img = P.new(w, h)
    px = img.load()
    base = s["roof"]
    for y in range(h):
        for x in range(w):
            col = P.jitter(base, r, 5)
            if s["kind"] == "tiles":
                row = y // 6
                xx = (x + (3 if row % 2 else 0)) % 6
                col = P.shade(col, 1.0 - 0.05 * abs(xx - 2.5))
                if y % 6 == 5:
                    col = P.shade(base, 0.68)
                elif y % 6 == 0:
                    col = P.shade(col, 1.1)
            elif s["kind"] == "gravel":
                if r.random() < 0.12:
                    col = P.jitter(P.shade(base, 1.18), r, 8)
            elif s["kind"] == "metal":
                xx = x % 6
                col = P.shade(col, (1.15, 1.05, 0.95, 0.85, 0.92, 1.0)[xx])
            elif s["kind"] == "warehouse":
                yy = y % 8
                col = P.shade(col, (1.12, 1.04, 0.98, 0.92, 0.88, 0.94, 1.0, 1.06)[yy])
                if x % 32 == 16 and yy == 4:
                    col = (150, 150, 156)
            px[x, y] = P.rgba(col)
    return img


def roof_piece(style, n, s, w, e, variant=False):
    """A roof tile with a parapet on the sides where the building ends."""
    name = "roof-%s-%d%d%d%d-%d" % (style, n, s, w, e, variant)
    img = roof_texture(style, name, T, T)
    st = STYLES[style]
    rim = st["rim"]
    px = img.load()
    if variant:
        if st["kind"] == "gravel":
            P.rect(img, (9, 8, 23, 22), (150, 154, 160), outline=(70, 72, 78))
            P.ellipse(img, (11, 10, 21, 20), (90, 94, 100), outline=(60, 62, 66))
            for k in range(11, 21, 2):
                P.hline(img, 12, 20, k, (120, 124, 130))
        elif st["kind"] == "metal" or st["kind"] == "warehouse":
            P.rect(img, (7, 7, 24, 24), (140, 180, 200), outline=(50, 60, 70))
            P.hline(img, 8, 23, 15, (60, 70, 80))
            P.vline(img, 15, 8, 23, (60, 70, 80))
            P.hline(img, 8, 14, 8, (210, 230, 240))
        else:
            P.rect(img, (10, 6, 18, 16), (120, 110, 104), outline=(60, 52, 48))
            P.rect(img, (11, 7, 17, 9), (40, 36, 34))
    width = 4
    for y in range(T):
        for x in range(T):
            edge = None
            if n and y < width:
                edge = "lit"
            if w and x < width:
                edge = "lit"
            if e and x >= T - width:
                edge = "dark"
            if s and y >= T - width:
                edge = "dark"
            if edge:
                depth = min([v for v, on in ((y, n), (x, w), (T - 1 - x, e), (T - 1 - y, s)) if on])
                f = 1.25 if edge == "lit" else 0.8
                if depth == width - 1:
                    f = 0.6
                if depth == 0:
                    f *= 0.85
                px[x, y] = P.rgba(P.shade(rim, f))
    return img


def facade_sheet(style):
    """The front of a building, three tiles wide: left end, middle, right end."""
    st = STYLES[style]
    r = P.rng("facade-" + style)
    img = P.new(96, 32)
    px = img.load()
    wall = st["wall"]
    for y in range(32):
        for x in range(96):
            col = P.jitter(wall, r, 5)
            if st["kind"] == "tiles":  # brick
                row = (y - 5) // 4
                off = 4 if row % 2 else 0
                if (y - 5) % 4 == 0 or (x + off) % 8 == 0:
                    col = P.shade(wall, 0.7)
            elif st["kind"] == "gravel":  # concrete panels
                if x % 32 == 0 or y == 18:
                    col = P.shade(wall, 0.78)
            elif st["kind"] == "warehouse":  # corrugated sheet
                col = P.shade(col, (1.1, 1.0, 0.9, 0.95)[x % 4])
            col = P.shade(col, 1.0 - 0.12 * (y / 31))
            px[x, y] = P.rgba(col)
    # Cornice under the roof and a dark plinth at the foot.
    P.rect(img, (0, 0, 95, 3), P.shade(st["rim"], 0.9))
    P.hline(img, 0, 95, 0, P.shade(st["rim"], 1.25))
    P.hline(img, 0, 95, 4, (30, 28, 28))
    P.rect(img, (0, 29, 95, 31), P.shade(wall, 0.5))
    return img


def window(img, box, glass=(52, 80, 110), frame=(226, 222, 210), shutters=None):
    x0, y0, x1, y1 = box
    if shutters:
        P.rect(img, (x0 - 3, y0, x0 - 1, y1), shutters, outline=P.shade(shutters, 0.6))
        P.rect(img, (x1 + 1, y0, x1 + 3, y1), shutters, outline=P.shade(shutters, 0.6))
    P.rect(img, (x0, y0, x1, y1), frame)
    P.rect(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), glass)
    P.vline(img, (x0 + x1) // 2, y0 + 1, y1 - 1, frame)
    P.hline(img, x0 + 1, (x0 + x1) // 2 - 1, y0 + 1, P.shade(glass, 1.6))
    P.hline(img, x0 - 1, x1 + 1, y1 + 1, P.shade(frame, 0.75))


def facade_piece(style, part, variant=False):
    st = STYLES[style]
    sheet = facade_sheet(style)
    x0 = {"l": 0, "m": 32, "r": 64}[part]
    img = sheet.crop((x0, 0, x0 + 32, 32))
    shutters = (60, 110, 70) if st["kind"] == "metal" else None
    if st["kind"] == "warehouse" and variant:
        # A roll-up shutter.
        P.rect(img, (4, 8, 27, 28), (150, 150, 146), outline=(60, 60, 62))
        for y in range(10, 28, 3):
            P.hline(img, 5, 26, y, (110, 110, 108))
        P.rect(img, (13, 25, 18, 27), (60, 60, 62))
        P.rect(img, (2, 6, 29, 8), (200, 160, 40))
    elif st["kind"] == "warehouse":
        P.rect(img, (8, 10, 23, 16), (60, 84, 104), outline=(40, 44, 50))
    elif variant:
        # A shop window with an awning.
        awning = {"tiles": (40, 120, 90), "gravel": (170, 50, 50),
                  "metal": (200, 120, 40)}[st["kind"]]
        P.rect(img, (3, 12, 28, 27), (210, 206, 196))
        P.rect(img, (5, 14, 26, 27), (70, 96, 120))
        P.hline(img, 6, 14, 15, (150, 180, 200))
        for x in range(1, 31):
            col = awning if (x // 4) % 2 == 0 else (236, 232, 220)
            P.vline(img, x, 6, 11, col)
        P.hline(img, 1, 30, 12, P.shade(awning, 0.6))
    else:
        window(img, (8, 9, 23, 22), shutters=shutters)
    if part == "l":
        P.rect(img, (0, 0, 2, 31), P.shade(st["wall"], 0.6))
    if part == "r":
        P.rect(img, (29, 0, 31, 31), P.shade(st["wall"], 0.45))
    return img


# ---------------------------------------------------------------- catalogue

def build():
    tiles = []

    def add(key, desc, img):
        assert img.size == (T, T), key
        tiles.append((key, desc, img))

    add("road", "asphalt", asphalt("road"))
    add("road_cracked", "asphalt, cracked", asphalt("road-cracked", cracks=3))
    add("road_stain", "asphalt, oil stain", asphalt("road-stain", cracks=1, stain=True))
    add("road_line_h", "asphalt, dashed centre line across", road_line(False))
    add("road_line_v", "asphalt, dashed centre line down", road_line(True))
    add("manhole", "asphalt, manhole cover", manhole())
    add("zebra_v", "zebra crossing, bars down (crossing a road that runs across)", zebra(True))
    add("zebra_h", "zebra crossing, bars across (crossing a road that runs down)", zebra(False))
    add("walk", "pavement slabs", sidewalk("walk"))
    add("walk_b", "pavement slabs, worn", sidewalk("walk-b"))
    for side, word in (("n", "top"), ("s", "bottom"), ("w", "left"), ("e", "right")):
        add("walk_curb_" + side, "pavement with kerb on the %s" % word,
            sidewalk("walk-" + side, side))
    add("grass", "grass", grass("grass"))
    add("grass_flowers", "grass with flowers", grass("grass-flowers", True))
    add("gravel", "gravel", gravel())
    add("plaza", "plaza paving", stones("plaza", PLAZA, 16, 1.12, 10))
    add("plaza_b", "plaza paving, mossy", stones("plaza-b", PLAZA, 16, 1.12, 10, moss=True))
    add("arena", "dark arena stone", arena_stone("arena", 0))
    add("arena_b", "dark arena stone, cracked", arena_stone("arena-b", 2))
    sig = P.slice_tiles(sigil_sheet())
    for ty in range(3):
        for tx in range(3):
            add("sigil_%d%d" % (tx, ty), "arena rune circle, part %d,%d" % (tx, ty), sig[ty][tx])
    add("floor_wood", "wooden floor", planks("floor-wood"))
    add("floor_concrete", "concrete floor", concrete_floor())

    for kind, word in (("top", "below a wall"), ("left", "right of a wall"),
                       ("topleft", "in a wall's inner corner"), ("corner", "off a wall's corner")):
        add("shadow_" + kind, "shadow overlay, " + word, shadow(kind))

    add("crate", "wooden crate", crate())
    add("barrel", "red oil drum", barrel())
    add("sandbags", "sandbags", sandbags())
    add("jersey", "concrete road barrier", jersey())
    add("lamp_base", "street lamp, foot", lamp_base())
    add("lamp_top", "street lamp, head (over layer)", lamp_top())
    add("dumpster", "green dumpster", dumpster())
    add("planter", "bush in a planter", planter())
    add("bench", "park bench", bench())
    add("pillar", "stone pillar", pillar())
    add("brazier", "fire brazier", brazier())
    add("trunk", "tree trunk", trunk())
    add("box", "supply box (opens)", supply_box())
    add("door_h", "door in a wall that runs across", door(False))
    add("door_v", "door in a wall that runs down", door(True))
    add("wall_top", "stone wall, top", stone_wall(False))
    add("wall_face", "stone wall, front", stone_wall(True))

    for color in ("red", "blue", "white"):
        left, right = car_tiles(color, False)
        add("car_%s_l" % color, "%s car across, rear half" % color, left)
        add("car_%s_r" % color, "%s car across, front half" % color, right)
    for color in ("taxi", "army"):
        top, bottom = car_tiles(color, True)
        add("car_%s_t" % color, "%s car down, rear half" % color, top)
        add("car_%s_b" % color, "%s car down, front half" % color, bottom)
    left, right = car_tiles("wreck", False, wreck=True)
    add("wreck_l", "burnt-out car, rear half", left)
    add("wreck_r", "burnt-out car, front half", right)

    can = P.slice_tiles(canopy_sheet())
    for ty in range(3):
        for tx in range(3):
            add("canopy_%d%d" % (tx, ty), "tree top, part %d,%d (over layer)" % (tx, ty),
                can[ty][tx])

    names = {(1, 0, 1, 0): "tl", (1, 0, 0, 0): "t", (1, 0, 0, 1): "tr",
             (0, 0, 1, 0): "l", (0, 0, 0, 0): "c", (0, 0, 0, 1): "r",
             (0, 1, 1, 0): "bl", (0, 1, 0, 0): "b", (0, 1, 0, 1): "br"}
    for style in ("a", "b", "c"):
        desc = STYLES[style]["name"]
        for (n, s, w, e), part in names.items():
            add("roof_%s_%s" % (style, part), "%s: roof %s" % (desc, part),
                roof_piece(style, n, s, w, e))
        add("roof_%s_cv" % style, "%s: roof with fixture" % desc,
            roof_piece(style, 0, 0, 0, 0, True))
        for part in ("l", "m", "r"):
            add("front_%s_%s" % (style, part), "%s: front %s" % (desc, part),
                facade_piece(style, part))
        add("front_%s_mv" % style, "%s: front with shop window" % desc,
            facade_piece(style, "m", True))

    desc = STYLES["w"]["name"]
    for (n, s, w, e), part in names.items():
        if s:
            continue
        add("roof_w_%s" % part, "%s: roof %s (over layer)" % (desc, part),
            roof_piece("w", n, s, w, e))
    add("roof_w_cv", "%s: roof with skylight (over layer)" % desc,
        roof_piece("w", 0, 0, 0, 0, True))
    for part in ("l", "m", "r"):
        add("front_w_%s" % part, "%s: front %s (over layer)" % (desc, part),
            facade_piece("w", part))
    add("front_w_mv", "%s: front with shutter (over layer)" % desc, facade_piece("w", "m", True))
    return tiles


def sheet(tiles):
    img = P.new(T, T * len(tiles))
    for i, (_, _, tile) in enumerate(tiles):
        img.paste(tile, (0, i * T))
    return img
