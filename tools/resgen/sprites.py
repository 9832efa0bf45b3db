"""Sprite sheets: characters, items, bullets, explosions, signs and HUD bars."""

import math
import os

from PIL import Image, ImageDraw

from . import paint as P

INK = (22, 18, 26)

# Character types 0-4: Didrik, Kaira, gunner, machinegunner, boss.
CHARACTERS = [
    {"build": "normal", "skin": (236, 190, 152), "hair": (120, 74, 36), "hair_style": "short",
     "top": (46, 96, 184), "accent": (226, 230, 240), "pants": (52, 58, 74),
     "boots": (44, 34, 28), "gun": "rifle", "head": None},
    {"build": "slim", "skin": (206, 150, 112), "hair": (34, 26, 36), "hair_style": "ponytail",
     "top": (186, 38, 78), "accent": (246, 204, 86), "pants": (48, 42, 60),
     "boots": (36, 30, 34), "gun": "blaster", "head": None},
    {"build": "normal", "skin": (214, 170, 130), "hair": (60, 44, 30), "hair_style": "short",
     "top": (96, 112, 62), "accent": (70, 84, 46), "pants": (78, 86, 54),
     "boots": (40, 36, 28), "gun": "rifle", "head": "helmet", "helmet": (78, 92, 50),
     "camo": True},
    {"build": "heavy", "skin": (180, 130, 96), "hair": (30, 26, 24), "hair_style": "short",
     "top": (66, 68, 78), "accent": (150, 34, 34), "pants": (46, 46, 52),
     "boots": (30, 28, 30), "gun": "mg", "head": "beret", "helmet": (160, 34, 36)},
    {"build": "huge", "skin": (150, 140, 136), "hair": (40, 30, 34), "hair_style": "short",
     "top": (128, 26, 32), "accent": (224, 176, 64), "pants": (44, 30, 34),
     "boots": (26, 22, 24), "gun": "cannon", "head": "horns", "helmet": (52, 40, 46)},
]

BUILDS = {
    "slim": {"tw": 10, "th": 10, "head": 11, "leg": 3, "arm": 2, "top": 3},
    "normal": {"tw": 12, "th": 10, "head": 11, "leg": 3, "arm": 2, "top": 3},
    "heavy": {"tw": 16, "th": 10, "head": 12, "leg": 4, "arm": 3, "top": 2},
    "huge": {"tw": 22, "th": 11, "head": 13, "leg": 5, "arm": 4, "top": 1},
}

GUNS = {
    "rifle": {"len": 12, "w": 2, "color": (58, 60, 66), "tip": None},
    "blaster": {"len": 9, "w": 3, "color": (70, 60, 84), "tip": (255, 110, 220)},
    "mg": {"len": 14, "w": 3, "color": (50, 52, 56), "tip": None, "belt": True},
    "cannon": {"len": 13, "w": 5, "color": (60, 56, 58), "tip": (255, 150, 40)},
}


def R(img, x0, y0, x1, y1, color):
    if x1 >= x0 and y1 >= y0:
        ImageDraw.Draw(img).rectangle((x0, y0, x1, y1), fill=P.rgba(color))


def E(img, x0, y0, x1, y1, color):
    ImageDraw.Draw(img).ellipse((x0, y0, x1, y1), fill=P.rgba(color))


def shaded_rect(img, x0, y0, x1, y1, color):
    R(img, x0, y0, x1, y1, color)
    R(img, x0, y0, x0, y1, P.shade(color, 1.22))
    R(img, x1, y0, x1, y1, P.shade(color, 0.72))
    R(img, x0, y1, x1, y1, P.shade(color, 0.8))


def geometry(spec):
    b = BUILDS[spec["build"]]
    head_top = b["top"]
    head_bottom = head_top + b["head"] - 1
    torso_top = head_bottom - 1
    torso_bottom = torso_top + b["th"]
    tx0 = 16 - b["tw"] // 2
    tx1 = tx0 + b["tw"] - 1
    return b, head_top, head_bottom, torso_top, torso_bottom, tx0, tx1


def draw_gun_vertical(img, spec, x, y_grip, down):
    g = GUNS[spec["gun"]]
    length, w = g["len"], g["w"]
    if down:
        R(img, x, y_grip - 3, x + w - 1, y_grip + length - 3, g["color"])
        R(img, x, y_grip - 3, x, y_grip + length - 3, P.shade(g["color"], 1.5))
        tip_y = y_grip + length - 3
    else:
        R(img, x, y_grip - length + 3, x + w - 1, y_grip + 3, g["color"])
        R(img, x, y_grip - length + 3, x, y_grip + 3, P.shade(g["color"], 1.5))
        tip_y = y_grip - length + 3
    if g["tip"]:
        R(img, x, tip_y, x + w - 1, tip_y, g["tip"])
    if g.get("belt"):
        for k in range(4):
            R(img, x + w, y_grip + k * 2 - 2, x + w, y_grip + k * 2 - 2, (220, 180, 60))


def draw_gun_left(img, spec, x_grip, y):
    g = GUNS[spec["gun"]]
    length, w = g["len"], g["w"]
    x0 = x_grip - length + 3
    R(img, x0, y, x_grip + 3, y + w - 1, g["color"])
    R(img, x0, y, x_grip + 3, y, P.shade(g["color"], 1.5))
    if g["tip"]:
        R(img, x0, y, x0, y + w - 1, g["tip"])
    if g.get("belt"):
        for k in range(4):
            R(img, x_grip - 4 + k * 2, y + w, x_grip - 4 + k * 2, y + w + 1, (220, 180, 60))


def draw_head_front(img, spec, hx0, hy0, hx1, hy1, back=False):
    E(img, hx0, hy0, hx1, hy1, spec["skin"])
    E(img, hx0 + 1, hy0 + 1, hx0 + 4, hy0 + 5, P.shade(spec["skin"], 1.12))
    head = spec["head"]
    hair = spec["hair"]
    mid = (hx0 + hx1) // 2
    h = hy1 - hy0
    if back:
        if head in ("helmet", "horns"):
            E(img, hx0, hy0, hx1, hy1, spec["helmet"])
            R(img, hx0 + 2, hy0 + 2, hx0 + 3, hy0 + 3, P.shade(spec["helmet"], 1.3))
        else:
            E(img, hx0, hy0, hx1, hy1 - 1, hair)
            R(img, hx0 + 2, hy0 + 2, hx0 + 4, hy0 + 2, P.shade(hair, 1.4))
            if head == "beret":
                E(img, hx0 - 1, hy0 - 1, hx1, hy0 + 4, spec["helmet"])
        if spec["hair_style"] == "ponytail":
            R(img, mid - 1, hy1 - 2, mid + 1, hy1 + 5, hair)
            R(img, mid - 1, hy1 - 2, mid - 1, hy1 + 5, P.shade(hair, 1.5))
            R(img, mid - 1, hy1 - 2, mid + 1, hy1 - 1, spec["accent"])
    else:
        eye_y = hy0 + h * 6 // 10
        if head == "helmet":
            E(img, hx0 - 1, hy0 - 1, hx1 + 1, hy0 + h * 6 // 10, spec["helmet"])
            rim = hy0 + h * 5 // 10
            R(img, hx0 - 1, rim, hx1 + 1, rim, P.shade(spec["helmet"], 0.7))
            R(img, hx0 + 2, hy0 + 1, hx0 + 3, hy0 + 2, P.shade(spec["helmet"], 1.35))
            eye_y += 1
        elif head == "horns":
            E(img, hx0, hy0, hx1, hy0 + h * 7 // 10, spec["helmet"])
            R(img, hx0 + 1, hy0 + h * 6 // 10, hx1 - 1, hy0 + h * 7 // 10,
              P.shade(spec["helmet"], 0.7))
            for side in (-1, 1):
                bx = hx0 if side < 0 else hx1
                pts = [(bx, hy0 + 3), (bx + side * 4, hy0 - 1), (bx + side * 2, hy0 + 5)]
                P.polygon(img, pts, (226, 214, 190))
        else:
            E(img, hx0, hy0, hx1, hy0 + h * 5 // 10, hair)
            R(img, hx0, hy0 + h * 3 // 10, hx0 + 1, hy0 + h * 6 // 10, hair)
            R(img, hx1 - 1, hy0 + h * 3 // 10, hx1, hy0 + h * 6 // 10, hair)
            R(img, hx0 + 3, hy0 + 1, hx0 + 5, hy0 + 1, P.shade(hair, 1.5))
            if head == "beret":
                E(img, hx0 - 1, hy0 - 1, hx1 - 1, hy0 + 4, spec["helmet"])
                R(img, hx0 + 1, hy0 + 3, hx1 - 2, hy0 + 3, P.shade(spec["helmet"], 0.7))
            if spec["hair_style"] == "ponytail":
                R(img, hx1, hy0 + 3, hx1 + 2, hy1, hair)
                R(img, hx1 + 1, hy0 + 3, hx1 + 1, hy0 + 4, spec["accent"])
        eye = (255, 230, 80) if head == "horns" else INK
        R(img, mid - 3, eye_y, mid - 2, eye_y + 1, eye)
        R(img, mid + 2, eye_y, mid + 3, eye_y + 1, eye)
        if head == "horns":
            R(img, mid - 2, eye_y + 3, mid + 2, eye_y + 3, (60, 20, 20))


def draw_front(spec, frame, back=False):
    img = P.new(32, 32)
    b, hy0, hy1, ty0, ty1, tx0, tx1 = geometry(spec)
    leg, arm = b["leg"], b["arm"]
    # Legs: the middle frame stands, the others step with one foot or the other.
    # The near foot steps lower on the screen, the far one is lifted.
    lift = {0: (-1, 3), 1: (0, 0), 2: (3, -1)}[frame]
    lx0 = 16 - 1 - leg - (1 if b["tw"] > 12 else 0)
    rx0 = 17 + (1 if b["tw"] > 12 else 0)
    for (x0, up) in ((lx0, lift[0]), (rx0, lift[1])):
        foot = 29 - up if b["tw"] <= 16 else 30 - up
        R(img, x0, ty1, x0 + leg - 1, foot - 1, spec["pants"])
        R(img, x0, ty1, x0, foot - 1, P.shade(spec["pants"], 1.25))
        R(img, x0, foot - 1, x0 + leg - 1, foot, spec["boots"])
    # Boss cape behind the body, seen from the back.
    if back and spec["head"] == "horns":
        P.polygon(img, [(tx0, ty0 + 1), (tx1, ty0 + 1), (tx1 + 2, ty1 + 4), (tx0 - 2, ty1 + 4)],
                  (70, 14, 20))
    # Arms.
    R(img, tx0 - arm, ty0 + 1, tx0 - 1, ty1 - 2, P.shade(spec["top"], 0.85))
    R(img, tx1 + 1, ty0 + 1, tx1 + arm, ty1 - 2, P.shade(spec["top"], 0.75))
    R(img, tx0 - arm, ty1 - 2, tx0 - 1, ty1 - 1, spec["skin"])
    R(img, tx1 + 1, ty1 - 2, tx1 + arm, ty1 - 1, spec["skin"])
    # Torso.
    shaded_rect(img, tx0, ty0, tx1, ty1, spec["top"])
    r = P.rng("torso-%s-%d" % (spec["top"], back))
    if spec.get("camo"):
        for _ in range(7):
            x, y = r.randint(tx0 + 1, tx1 - 1), r.randint(ty0 + 1, ty1 - 2)
            R(img, x, y, x + 1, y, spec["accent"])
    R(img, tx0, ty1 - 1, tx1, ty1 - 1, (40, 32, 30))  # belt
    if not back:
        R(img, 15, ty1 - 1, 16, ty1 - 1, (200, 170, 80))  # buckle
        if spec["build"] in ("normal", "slim") and not spec.get("camo"):
            R(img, 15, ty0, 16, ty1 - 3, spec["accent"])  # zip / stripe
        if spec["build"] == "heavy":
            R(img, tx0 + 2, ty0 + 3, tx0 + 4, ty0 + 6, P.shade(spec["top"], 0.7))
            R(img, tx1 - 4, ty0 + 3, tx1 - 2, ty0 + 6, P.shade(spec["top"], 0.7))
            R(img, tx0, ty0 + 1, tx1, ty0 + 1, spec["accent"])
    if spec["head"] == "horns":
        # Shoulder plates and gold trim.
        for x0 in (tx0 - arm - 1, tx1 - 2):
            E(img, x0, ty0 - 1, x0 + arm + 3, ty0 + 4, (70, 60, 64))
            R(img, x0 + 1, ty0, x0 + 2, ty0, (150, 140, 140))
        R(img, tx0 + 1, ty0 + 5, tx1 - 1, ty0 + 5, spec["accent"])
        if not back:
            E(img, 14, ty0 + 6, 17, ty0 + 9, (255, 200, 60))
    # Head over the torso.
    hw = b["head"]
    hx0 = 16 - hw // 2
    draw_head_front(img, spec, hx0, hy0, hx0 + hw - 1, hy1, back)
    # The gun: down on the right hand when facing down, up over the shoulder
    # when facing away.
    w = GUNS[spec["gun"]]["w"]
    if back:
        draw_gun_vertical(img, spec, tx1 - 1, ty0 + 2, down=False)
    else:
        gx = tx0 - arm + (0 if w <= 3 else -1)
        draw_gun_vertical(img, spec, gx, ty1 - 3, down=True)
        R(img, gx - 1 if w > 3 else gx, ty1 - 3, gx + w, ty1 - 2, spec["skin"])
    return img


def draw_side(spec, frame):
    """Facing left; the right-facing cells are this mirrored."""
    img = P.new(32, 32)
    b, hy0, hy1, ty0, ty1, tx0, tx1 = geometry(spec)
    leg, arm = b["leg"], b["arm"]
    tw = max(8, b["tw"] - 4)
    sx0 = 16 - tw // 2
    sx1 = sx0 + tw - 1
    foot = 29 if b["tw"] <= 16 else 30
    hip = (sx0 + sx1) // 2
    far = P.shade(spec["pants"], 0.7)
    spread = {0: 4, 1: 0, 2: -4}[frame]
    d = ImageDraw.Draw(img)
    legs = [(-spread, far), (spread, spec["pants"])] if frame != 1 else [(0, spec["pants"])]
    for dx, col in legs:
        d.line([(hip, ty1), (hip - dx, foot - 1)], fill=P.rgba(col), width=leg)
        bx = hip - dx - 2
        R(img, bx, foot - 1, bx + leg, foot, spec["boots"])
    if spec["head"] == "horns":
        P.polygon(img, [(sx1 - 1, ty0 + 1), (sx1 + 3, ty1 + 3), (sx1 - 3, ty1 + 3)], (70, 14, 20))
    shaded_rect(img, sx0, ty0, sx1, ty1, spec["top"])
    R(img, sx0, ty1 - 1, sx1, ty1 - 1, (40, 32, 30))
    if spec.get("camo"):
        r = P.rng("side-camo")
        for _ in range(5):
            x, y = r.randint(sx0 + 1, sx1 - 1), r.randint(ty0 + 1, ty1 - 2)
            R(img, x, y, x + 1, y, spec["accent"])
    if spec["build"] == "heavy":
        R(img, sx0, ty0 + 1, sx1, ty0 + 1, spec["accent"])
    if spec["head"] == "horns":
        E(img, sx0 + 1, ty0 - 2, sx1 - 1, ty0 + 4, (70, 60, 64))
        R(img, sx0 + 1, ty0 + 5, sx1 - 1, ty0 + 5, spec["accent"])
    # Head in profile: face to the left.
    hw = b["head"] - 1
    hx0 = 16 - hw // 2 - 1
    hx1 = hx0 + hw - 1
    E(img, hx0, hy0, hx1, hy1, spec["skin"])
    h = hy1 - hy0
    eye_y = hy0 + h * 6 // 10
    head = spec["head"]
    if head == "helmet":
        E(img, hx0 - 1, hy0 - 1, hx1 + 1, hy0 + h * 6 // 10, spec["helmet"])
        R(img, hx0 - 2, hy0 + h * 5 // 10, hx1, hy0 + h * 5 // 10, P.shade(spec["helmet"], 0.7))
        eye_y += 1
    elif head == "horns":
        E(img, hx0, hy0, hx1, hy0 + h * 7 // 10, spec["helmet"])
        horn = [(hx1 - 2, hy0 + 2), (hx1 + 3, hy0 - 1), (hx1 - 1, hy0 + 5)]
        P.polygon(img, horn, (226, 214, 190))
    else:
        E(img, hx0 + 1, hy0, hx1, hy0 + h * 5 // 10, spec["hair"])
        R(img, hx0 + h // 2, hy0 + 2, hx1, hy0 + h * 7 // 10, spec["hair"])
        if head == "beret":
            E(img, hx0, hy0 - 1, hx1 + 1, hy0 + 4, spec["helmet"])
        if spec["hair_style"] == "ponytail":
            R(img, hx1, hy0 + 3, hx1 + 3, hy0 + 5, spec["hair"])
            R(img, hx1 + 2, hy0 + 5, hx1 + 3, hy1 + 1, spec["hair"])
            R(img, hx1, hy0 + 3, hx1, hy0 + 5, spec["accent"])
    eye = (255, 230, 80) if head == "horns" else INK
    R(img, hx0 + 2, eye_y, hx0 + 2, eye_y + 1, eye)
    R(img, hx0 - 1, eye_y + 2, hx0, eye_y + 2, P.shade(spec["skin"], 0.85))  # nose
    # Arms reach forward to the gun.
    gy = ty0 + 3
    R(img, sx0 - 3, gy, sx0 + 2, gy + arm - 1, P.shade(spec["top"], 0.9))
    draw_gun_left(img, spec, sx0 - 2, gy - 1 + (arm - GUNS[spec["gun"]]["w"]) // 2)
    R(img, sx0 - 3, gy, sx0 - 2, gy + arm - 1, spec["skin"])
    return img


def finish(img, outline_color=INK, shadow=True, shadow_box=None):
    out = P.outline(img, outline_color)
    if not shadow:
        return out
    base = P.soft_shadow(32, 32, shadow_box or (7, 26, 25, 32), 90)
    base.alpha_composite(out)
    return base


def tint(img, color, amount):
    out = img.copy()
    px = out.load()
    for y in range(32):
        for x in range(32):
            c = px[x, y]
            if c[3]:
                px[x, y] = P.mix(c[:3], color, amount) + (c[3],)
    return out


def skill_look(img, kind):
    if kind == 0:
        # Didrik's shield: a blue bubble around him.
        body = tint(img, (150, 200, 255), 0.18)
        bubble = P.new(32, 32)
        px = bubble.load()
        for y in range(32):
            for x in range(32):
                d = math.hypot((x + 0.5 - 16) / 15.5, (y + 0.5 - 16) / 15.5)
                if d <= 1:
                    a = 40 + 160 * max(0.0, (d - 0.78) / 0.22)
                    if d > 0.93:
                        a = 230
                    px[x, y] = (120, 200, 255, P.clamp8(a))
        out = P.new(32, 32)
        out.alpha_composite(body)
        out.alpha_composite(bubble)
        for x, y in ((8, 7), (9, 6), (23, 24)):
            out.putpixel((x, y), (240, 250, 255, 255))
        return out
    # Kaira's cloak: violet, with a shimmering edge.
    body = tint(img, (150, 90, 230), 0.42)
    glow = P.outline(body, (210, 150, 255))
    glow = P.outline(glow, (160, 90, 240, 120))
    r = P.rng("cloak")
    px = glow.load()
    for _ in range(8):
        x, y = r.randint(3, 28), r.randint(2, 29)
        if px[x, y][3] == 0:
            px[x, y] = (240, 210, 255, 220)
    return glow


def dead_look(spec, frame):
    body = draw_front(spec, 1)
    # Closed eyes instead of open ones.
    px = body.load()
    for y in range(32):
        for x in range(32):
            if px[x, y][:3] == INK:
                px[x, y] = P.rgba(P.shade(spec["skin"], 0.7))
    body = P.outline(body, INK)
    lying = body.rotate(90, expand=False)
    out = P.new(32, 32)
    pool = P.soft_shadow(32, 32, (5 - frame, 14 - frame, 28 + frame, 30 + frame // 2), 150)
    ppx = pool.load()
    for y in range(32):
        for x in range(32):
            a = ppx[x, y][3]
            if a:
                ppx[x, y] = (120, 10, 14, a)
    out.alpha_composite(pool)
    out.alpha_composite(lying, (0, 6))
    # A faint pulse in the player's colour: the partner can still help.
    ring = P.new(32, 32)
    rp = ring.load()
    radius = 10 + frame * 2
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 20)
            if abs(d - radius) < 0.8:
                rp[x, y] = spec["top"] + (110 - frame * 25,)
    out.alpha_composite(ring)
    return out


def characters_sheet():
    sheet = P.new(480, 288)
    for t, spec in enumerate(CHARACTERS):
        for f in range(3):
            down = finish(draw_front(spec, f))
            left = finish(draw_side(spec, f))
            right = left.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
            up = finish(draw_front(spec, f, back=True))
            cells = [down, left, right, up]
            x = t * 96 + f * 32
            for row, cell in enumerate(cells):
                sheet.alpha_composite(cell, (x, row * 32))
                if t < 2:
                    sheet.alpha_composite(skill_look(cell, t), (x, 128 + row * 32))
            if t < 2:
                sheet.alpha_composite(dead_look(spec, f), (x, 256))
    return sheet


# ---------------------------------------------------------------- items

def glow(img, cx, cy, radius, color, alpha):
    g = P.new(img.size[0], img.size[1])
    px = g.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            if d < 1:
                px[x, y] = tuple(color[:3]) + (P.clamp8(alpha * (1 - d) ** 1.5),)
    g.alpha_composite(img)
    return g


def item_ammo():
    img = P.new(32, 32)
    P.rect(img, (5, 13, 26, 27), (84, 96, 52))
    P.rect(img, (5, 13, 26, 15), (104, 118, 66))
    for k in range(5):
        x = 7 + k * 4
        P.rect(img, (x, 5, x + 2, 13), (224, 176, 60))
        P.rect(img, (x, 4, x + 2, 6), (190, 110, 50))
        P.vline(img, x, 6, 12, (250, 222, 130))
    P.rect(img, (9, 18, 22, 23), (30, 34, 20))
    P.draw_text(img, (15.5, 20.5), "MG", P.font(7), (240, 210, 90), anchor="mm")
    img = P.outline(img, INK)
    return glow(img, 16, 16, 16, (255, 220, 100), 110)


def item_health():
    img = P.new(32, 32)
    ImageDraw.Draw(img).rounded_rectangle((4, 6, 27, 27), radius=4, fill=(240, 240, 236, 255))
    P.rect(img, (4, 23, 27, 27), (200, 200, 196))
    P.rect(img, (13, 9, 18, 24), (214, 32, 40))
    P.rect(img, (8, 14, 23, 19), (214, 32, 40))
    P.rect(img, (13, 9, 18, 10), (250, 90, 90))
    P.rect(img, (12, 3, 19, 6), (170, 170, 166))
    img = P.outline(img, INK)
    return glow(img, 16, 16, 16, (255, 120, 120), 110)


def item_upgrade(color, bright):
    img = P.new(32, 32)
    hexagon = [(16 + 12 * math.cos(math.pi / 6 + k * math.pi / 3),
                16 + 12 * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]
    P.polygon(img, hexagon, color)
    inner = [(16 + 8 * math.cos(math.pi / 6 + k * math.pi / 3),
              16 + 8 * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]
    P.polygon(img, inner, P.shade(color, 1.35))
    # An arrow up: more skill energy.
    P.polygon(img, [(16, 8), (23, 16), (19, 16), (19, 23), (13, 23), (13, 16), (9, 16)],
              (255, 255, 255))
    P.polygon(img, [(16, 8), (23, 16), (19, 16), (19, 23), (13, 23), (13, 16), (9, 16)],
              None, outline=P.shade(color, 0.6))
    img = P.outline(img, INK)
    return glow(img, 16, 16, 16, bright, 150)


def item_speed():
    img = P.new(32, 32)
    P.disc_shaded(img, 16, 16, 13, (40, 170, 200))
    P.ellipse(img, (3, 3, 28, 28), None, outline=(20, 90, 120))
    bolt = [(18, 4), (9, 17), (15, 17), (12, 28), (23, 13), (17, 13), (21, 4)]
    P.polygon(img, bolt, (255, 236, 80), outline=(160, 110, 20))
    img = P.outline(img, INK)
    return glow(img, 16, 16, 16, (120, 240, 255), 120)


def items_sheet():
    sheet = P.new(192, 32)
    sheet.alpha_composite(item_ammo(), (0, 0))
    # Column 1 is a type that is never made: left empty.
    sheet.alpha_composite(item_health(), (64, 0))
    sheet.alpha_composite(item_upgrade(CHARACTERS[0]["top"], (140, 190, 255)), (96, 0))
    sheet.alpha_composite(item_upgrade(CHARACTERS[1]["top"], (255, 120, 170)), (128, 0))
    sheet.alpha_composite(item_speed(), (160, 0))
    return sheet


# ---------------------------------------------------------------- bullets

def orb(size, core, halo, radius, core_radius):
    img = P.new(size, size)
    px = img.load()
    c = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if d <= core_radius:
                px[x, y] = P.rgba(P.mix((255, 255, 255), core, d / max(0.1, core_radius)))
            elif d <= radius:
                t = (d - core_radius) / (radius - core_radius)
                px[x, y] = tuple(halo) + (P.clamp8(230 * (1 - t) ** 1.6),)
    return img


def bullets_sheet():
    sheet = P.new(80, 20)
    sheet.alpha_composite(orb(20, (170, 210, 255), (70, 140, 255), 7.0, 2.8), (0, 0))
    sheet.alpha_composite(orb(20, (255, 160, 230), (230, 50, 200), 8.5, 3.4), (20, 0))
    sheet.alpha_composite(orb(20, (255, 190, 110), (240, 70, 30), 7.0, 3.0), (40, 0))
    sheet.alpha_composite(orb(20, (255, 240, 150), (250, 190, 40), 5.5, 2.2), (60, 0))
    return sheet


# ---------------------------------------------------------------- explosions

def fireball(frame, seed):
    """One frame of a death explosion: grows, burns out into smoke, fades."""
    r = P.rng("fire-%d-%d" % (seed, frame))
    img = P.new(32, 32)
    px = img.load()
    radius = [5, 9, 12, 14, 15, 15.5, 15.5][frame]
    heat = [1.0, 0.95, 0.8, 0.6, 0.38, 0.12, 0.0][frame]
    fade = [1.0, 1.0, 1.0, 0.95, 0.85, 0.6, 0.32][frame]
    bumps = [r.uniform(0.78, 1.0) for _ in range(12)]
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - 16, y + 0.5 - 16
            d = math.hypot(dx, dy)
            ang = (math.atan2(dy, dx) + math.pi) / (2 * math.pi) * 12
            k = int(ang) % 12
            t = ang - int(ang)
            edge = radius * (bumps[k] * (1 - t) + bumps[(k + 1) % 12] * t)
            if d > edge:
                continue
            u = d / edge
            hot = heat * (1 - u) * 1.6 + r.uniform(-0.05, 0.05)
            if hot > 0.9:
                col = (255, 250, 210)
            elif hot > 0.6:
                col = (255, 214, 90)
            elif hot > 0.35:
                col = (246, 130, 40)
            elif hot > 0.15:
                col = (190, 60, 30)
            else:
                g = P.clamp8(76 + 36 * (1 - u) + r.randint(-6, 6))
                col = (g, g - 4, g - 8)
            a = fade * (1 - max(0.0, u - 0.75) / 0.25 * 0.8)
            px[x, y] = P.rgba(col, P.clamp8(255 * a))
    return img


def impact(frame):
    """A bullet's impact: a flash, sparks flying out, a small puff of dust."""
    img = P.new(32, 32)
    r = P.rng("impact")
    sparks = [(k * 2 * math.pi / 9 + r.uniform(-0.3, 0.3), r.uniform(0.7, 1.15)) for k in range(9)]
    if frame >= 2:
        puff = 3 + frame * 0.9
        smoke = P.soft_shadow(32, 32, (16 - puff, 17 - puff, 16 + puff, 17 + puff),
                              110 - frame * 14)
        sp = smoke.load()
        for y in range(32):
            for x in range(32):
                if sp[x, y][3]:
                    sp[x, y] = (186, 180, 168, sp[x, y][3])
        img.alpha_composite(smoke)
    flash = [6.0, 4.5, 3.0, 1.8, 0, 0, 0][frame]
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d < flash:
                P.blend_px(img, x, y, P.mix((255, 255, 240), (255, 200, 80), d / flash),
                           1 - (d / flash) ** 3)
    reach = 3 + frame * 1.8
    for ang, speed in sparks:
        length = 3 if frame < 3 else 2
        for s in range(length):
            dd = reach * speed - s
            if dd < 0 or frame > 5:
                continue
            x = int(round(16 + math.cos(ang) * dd))
            y = int(round(16 + math.sin(ang) * dd + frame * 0.4))
            P.blend_px(img, x, y, (255, 230 - frame * 25, 90), (1 - frame / 6.5) * (1 - s / 3.5))
    return img


def explosion_sheet():
    sheet = P.new(224, 64)
    for f in range(7):
        sheet.alpha_composite(fireball(f, 1), (f * 32, 0))
        sheet.alpha_composite(impact(f), (f * 32, 32))
    return sheet


# ---------------------------------------------------------------- signs and bars

def badge(size, fill, mark, mark_color):
    img = P.new(size, size)
    ImageDraw.Draw(img).rounded_rectangle((1, 1, size - 2, size - 2), radius=4,
                                          fill=P.rgba(fill), outline=P.rgba(INK))
    P.hline(img, 3, size - 4, 2, P.shade(fill, 1.3))
    P.draw_text(img, (size / 2, size / 2 + 0.5), mark, P.font(12), mark_color, anchor="mm")
    return img


def look_around_sign():
    """An eye between two arrows, in the top 20 pixels: the enemy's head is below."""
    img = P.new(32, 32)
    ImageDraw.Draw(img).rounded_rectangle((5, 2, 26, 17), radius=6, fill=(250, 250, 240, 255),
                                          outline=P.rgba(INK))
    P.ellipse(img, (9, 6, 22, 13), (255, 255, 255), outline=INK)
    P.ellipse(img, (13, 7, 18, 12), (60, 110, 200))
    P.rect(img, (15, 9, 16, 10), INK)
    for side in (-1, 1):
        x = 3 if side < 0 else 28
        P.polygon(img, [(x, 9.5), (x - side * 4, 5.5), (x - side * 4, 13.5)], (240, 190, 40),
                  outline=INK)
    return img


def bar(color):
    img = P.new(8, 8)
    for y in range(8):
        f = (1.35, 1.2, 1.05, 1.0, 0.95, 0.88, 0.8, 0.62)[y]
        P.hline(img, 0, 7, y, P.shade(color, f))
    return img


def write_all(out):
    d = os.path.join(out, "sprites")
    characters_sheet().save(os.path.join(d, "characters_trans.png"))
    items_sheet().save(os.path.join(d, "items_trans.png"))
    bullets_sheet().save(os.path.join(d, "bullets_trans.png"))
    explosion_sheet().save(os.path.join(d, "explosion_trans.png"))
    bar((70, 200, 70)).save(os.path.join(d, "health.png"))
    bar((220, 44, 40)).save(os.path.join(d, "low_health.png"))
    bar((60, 170, 240)).save(os.path.join(d, "energy.png"))
    bar((245, 170, 40)).save(os.path.join(d, "ammo.png"))
    badge(16, (250, 210, 50), "!", (190, 20, 20)).save(os.path.join(d, "exclamation.png"))
    badge(16, (200, 220, 250), "?", (30, 60, 150)).save(os.path.join(d, "query.png"))
    look_around_sign().save(os.path.join(d, "WTF.png"))
