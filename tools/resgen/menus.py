"""Menu screens, the win and lose overlays, the cursor and the icon."""

import io
import os
import struct

from PIL import Image, ImageDraw, ImageFilter

from . import paint as P
from . import sprites as S

W, H = 640, 480

# The five button rectangles the menus test clicks against (right and bottom
# exclusive): every label is drawn inside its rectangle.
BUTTONS = {
    1: (70, 248, 250, 273),
    2: (70, 284, 250, 307),
    3: (70, 317, 250, 340),
    4: (70, 348, 250, 372),
    5: (70, 381, 250, 404),
}

AMBER = (236, 168, 64)
PALE = (236, 232, 220)
DIM = (178, 182, 190)
INK = (16, 14, 20)


def background(scene, box, darkness=0.42):
    img = scene.crop(box).convert("RGBA")
    img = img.filter(ImageFilter.GaussianBlur(1.2))
    px = img.load()
    for y in range(H):
        for x in range(W):
            dx, dy = (x - W / 2) / (W / 2), (y - H / 2) / (H / 2)
            f = darkness * (1 - 0.45 * min(1.0, (dx * dx + dy * dy) * 0.6))
            c = px[x, y]
            px[x, y] = (P.clamp8(c[0] * f * 0.9), P.clamp8(c[1] * f * 0.95),
                        P.clamp8(c[2] * f * 1.1), 255)
    return img


def panel(img, box, alpha=170):
    layer = P.new(W, H)
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle(box, radius=10, fill=(12, 14, 22, alpha), outline=(236, 168, 64, 120))
    img.alpha_composite(layer)


def title(img, text, y, size=64, sub=None):
    fnt = P.font(size)
    P.gradient_text(img, (W // 2, y), text, fnt, (255, 226, 120), (226, 104, 32), (36, 18, 8),
                    3, anchor="mm", shadow_offset=4)
    if sub:
        P.draw_text(img, (W // 2, y + size // 2 + 18), sub, P.font(16, bold=False), PALE,
                    anchor="mm", shadow=(1, 1, (0, 0, 0)))


def button(img, number, label):
    x0, y0, x1, y1 = BUTTONS[number]
    x1, y1 = x1 - 1, y1 - 1
    layer = P.new(W, H)
    px = layer.load()
    for y in range(y0, y1 + 1):
        c = P.mix((70, 78, 94), (30, 34, 46), (y - y0) / (y1 - y0))
        for x in range(x0, x1 + 1):
            px[x, y] = P.rgba(c)
    d = ImageDraw.Draw(layer)
    d.rectangle((x0, y0, x1, y1), outline=P.rgba(AMBER))
    d.line([(x0 + 1, y0 + 1), (x1 - 1, y0 + 1)], fill=(255, 220, 150, 160))
    d.line([(x0 + 1, y1 - 1), (x1 - 1, y1 - 1)], fill=(0, 0, 0, 120))
    for x in (x0 + 8, x1 - 8):
        d.polygon([(x - 3, (y0 + y1) / 2), (x, (y0 + y1) / 2 - 3), (x + 3, (y0 + y1) / 2),
                   (x, (y0 + y1) / 2 + 3)], fill=P.rgba(AMBER))
    img.alpha_composite(layer)
    fnt = P.font(15)
    P.draw_text(img, ((x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2), label, fnt, (250, 248, 240),
                anchor="mm", shadow=(1, 1, (0, 0, 0)))


def text_lines(img, x, y, lines, size=15, gap=6, color=PALE, bold=False):
    for line in lines:
        if isinstance(line, tuple):
            text, col, b, sz = line
        else:
            text, col, b, sz = line, color, bold, size
        fnt = P.font(sz, bold=b)
        P.draw_text(img, (x, y), text, fnt, col, shadow=(1, 1, (0, 0, 0)))
        y += sz + gap
    return y


def big_sprite(img, cell, x, y, scale):
    big = cell.resize((32 * scale, 32 * scale), Image.NEAREST)
    img.alpha_composite(big, (x, y))


def character_cell(t, row=0, frame=1):
    sheet = S.characters_sheet()
    return sheet.crop((t * 96 + frame * 32, row * 32, t * 96 + frame * 32 + 32, row * 32 + 32))


def screen(scene, box, name, subtitle=None, darkness=0.42):
    img = background(scene, box, darkness)
    title(img, name, 74 if subtitle else 84, size=64 if name == "TAVORRIN" else 52, sub=subtitle)
    return img


def main_menu(scene, sheet):
    img = screen(scene, (160, 0, 800, 480), "TAVORRIN", "Fight your way up through the streets")
    panel(img, (54, 232, 266, 420))
    for n, label in enumerate(("1 Player", "2 Players", "Settings", "Credits", "Quit"), 1):
        button(img, n, label)
    panel(img, (300, 232, 600, 420), alpha=120)
    for t, x in ((0, 318), (1, 458)):
        cell = sheet.crop((t * 96 + 32, 0, t * 96 + 64, 32))
        big_sprite(img, cell, x, 250, 4)
    for name, x in (("Didrik", 382), ("Kaira", 522)):
        P.draw_text(img, (x, 396), name, P.font(17), AMBER, anchor="mm", shadow=(1, 1, INK))
    return img


def settings_menu(scene):
    img = screen(scene, (1280, 0, 1920, 480), "Settings")
    panel(img, (54, 300, 266, 420))
    button(img, 3, "Difficulty")
    button(img, 4, "Controls")
    button(img, 5, "Back")
    panel(img, (300, 232, 600, 420), alpha=120)
    text_lines(img, 320, 256, [
        ("Difficulty", AMBER, True, 17),
        "How much the enemies can take.",
        "",
        ("Controls", AMBER, True, 17),
        "The keys of both players.",
    ])
    return img


def difficulty_menu(scene):
    img = screen(scene, (0, 1640, 640, 2120), "Difficulty")
    panel(img, (54, 268, 266, 420))
    for n, label in ((2, "Easy"), (3, "Normal"), (4, "Hard"), (5, "Back")):
        button(img, n, label)
    panel(img, (300, 232, 600, 420), alpha=120)
    text_lines(img, 320, 252, [
        ("Easy", (120, 220, 120), True, 17),
        "Enemies go down fast.",
        ("Normal", AMBER, True, 17),
        "A fair fight. The game starts here.",
        ("Hard", (240, 90, 80), True, 17),
        "Enemies take three times the",
        "beating they take on Easy.",
    ], gap=4)
    return img


def back_only(img):
    panel(img, (54, 365, 266, 420))
    button(img, 5, "Back")


def controls_screen(scene):
    img = screen(scene, (900, 992, 1540, 1472), "Controls")
    back_only(img)
    panel(img, (282, 130, 616, 452), alpha=190)
    rows = [
        ("Move", "W A S D", "Arrow keys"),
        ("Fire", "H", "Keypad 1"),
        ("Skill on / off", "J", "Keypad 2"),
        ("Action", "K", "Keypad 3"),
    ]
    x_role, x_p1, x_p2 = 298, 418, 512
    y = 148
    hdr = P.font(15)
    P.draw_text(img, (x_p1, y), "Player 1", hdr, AMBER, shadow=(1, 1, INK))
    P.draw_text(img, (x_p2, y), "Player 2", hdr, AMBER, shadow=(1, 1, INK))
    y += 30
    key = P.font(14)
    for role, p1, p2 in rows:
        P.draw_text(img, (x_role, y), role, P.font(14), PALE, shadow=(1, 1, INK))
        for x, text in ((x_p1, p1), (x_p2, p2)):
            tw = P.text_size(key, text)[0]
            layer = P.new(W, H)
            ImageDraw.Draw(layer).rounded_rectangle((x - 4, y - 3, x + tw + 4, y + 17), radius=3,
                                                    fill=(60, 66, 80, 230),
                                                    outline=(150, 156, 170, 255))
            img.alpha_composite(layer)
            P.draw_text(img, (x, y), text, key, (250, 250, 245))
        y += 32
    y += 4
    P.draw_text(img, (x_role, y), "Pause", P.font(14), PALE, shadow=(1, 1, INK))
    P.draw_text(img, (x_p1, y), "Escape, for both", key, (250, 250, 245), shadow=(1, 1, INK))
    y += 34
    text_lines(img, x_role, y, [
        "Action opens boxes and brings a fallen",
        "partner back. Only Kaira opens doors.",
        "Skill: Didrik's shield halves the damage,",
        "Kaira hides from the enemies.",
    ], size=13, gap=4, color=DIM)
    return img


def credits_screen(scene):
    img = screen(scene, (640, 0, 1280, 480), "Credits")
    back_only(img)
    panel(img, (282, 150, 616, 420), alpha=170)
    text_lines(img, 302, 170, [
        ("Tavorrin", AMBER, True, 22),
        "A top-down action game for one or",
        "two players on one keyboard.",
        "",
        ("Made by the Tavorrin team", PALE, True, 15),
        "Design, code, level, pictures and",
        "sounds: all made for this game.",
        "",
        ("Starring Didrik and Kaira", PALE, True, 15),
        "Thanks for playing!",
    ], size=14, gap=5)
    return img


def charselection_screen(scene, sheet):
    img = screen(scene, (0, 1888, 640, 2368), "Choose your hero", darkness=0.4)
    panel(img, (54, 300, 266, 420))
    button(img, 3, "Didrik")
    button(img, 4, "Kaira")
    button(img, 5, "Back")
    text_lines(img, 62, 150, [
        ("One player: play the hero you click.", PALE, True, 14),
        ("Two players: player 1 plays the hero clicked, player 2 the other.", DIM, False, 14),
    ], gap=6)
    cards = [
        (0, 286, "Didrik", ["Rifle", "Skill: shield, half damage", "Picks up the machine gun"]),
        (1, 456, "Kaira", ["Blaster", "Skill: hides from enemies", "Opens doors"]),
    ]
    for t, x, name, lines in cards:
        panel(img, (x, 214, x + 162, 430), alpha=150)
        cell = sheet.crop((t * 96 + 32, 0, t * 96 + 64, 32))
        big_sprite(img, cell, x + 33, 218, 3)
        P.draw_text(img, (x + 81, 326), name, P.font(18), AMBER, anchor="mm", shadow=(1, 1, INK))
        yy = 344
        for line in lines:
            P.draw_text(img, (x + 81, yy), line, P.font(11, bold=False), PALE, anchor="mm",
                        shadow=(1, 1, INK))
            yy += 18
        skill = sheet.crop((t * 96 + 32, 128, t * 96 + 64, 160))
        img.alpha_composite(skill, (x + 66, 392))
    return img


def pause_screen(scene):
    img = screen(scene, (300, 992, 940, 1472), "Paused", "The streets can wait.", darkness=0.3)
    panel(img, (54, 334, 266, 420))
    button(img, 4, "Resume")
    button(img, 5, "Main menu")
    return img


def overlay(headline, line, top, bottom):
    """Transparent but for a band across the middle: the level shows around it."""
    img = P.new(W, H)
    px = img.load()
    y0, y1 = 168, 312
    for y in range(y0, y1):
        t = abs((y - (y0 + y1) / 2) / ((y1 - y0) / 2))
        a = 200 * (1 - t ** 4)
        for x in range(W):
            fx = abs((x - W / 2) / (W / 2))
            px[x, y] = (10, 8, 14, P.clamp8(a * (1 - fx ** 6)))
    P.gradient_text(img, (W // 2, 228), headline, P.font(58), top, bottom, (30, 14, 8), 3,
                    anchor="mm", shadow_offset=3)
    P.draw_text(img, (W // 2, 282), line, P.font(17, bold=False), PALE, anchor="mm",
                shadow=(1, 1, INK))
    return img


def cursor():
    img = P.new(32, 32)
    pts = [(0, 0), (0, 19), (5, 15), (8, 22), (11, 21), (8, 14), (14, 14)]
    ImageDraw.Draw(img).polygon(pts, fill=(250, 246, 236, 255), outline=(20, 18, 22, 255))
    # An amber stripe along the shaft, as on the menu buttons.
    ImageDraw.Draw(img).line([(2, 4), (2, 14)], fill=(236, 168, 64, 255))
    px = img.load()
    for y in range(32):
        for x in range(32):
            if px[x, y][3] == 0:
                px[x, y] = (255, 0, 255, 0)
    return img


def icon_image(size):
    big = P.new(256, 256)
    d = ImageDraw.Draw(big)
    d.ellipse((8, 8, 247, 247), fill=(236, 168, 64, 255))
    d.ellipse((24, 24, 231, 231), fill=(26, 32, 46, 255))
    for a, b in (((128, 30), (128, 90)), ((128, 166), (128, 226)), ((30, 128), (90, 128)),
                 ((166, 128), (226, 128))):
        d.line([a, b], fill=(236, 232, 220, 255), width=14)
    d.ellipse((70, 70, 185, 185), outline=(236, 232, 220, 255), width=10)
    P.gradient_text(big, (128, 134), "T", P.font(120), (255, 226, 120), (226, 104, 32),
                    (20, 12, 6), 6, anchor="mm")
    return big.resize((size, size), Image.LANCZOS)


def write_icon(path):
    images = []
    for size in (64, 32):
        buf = io.BytesIO()
        icon_image(size).save(buf, format="PNG")
        images.append((size, buf.getvalue()))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(header + entries + b"".join(data for _, data in images))


# Enemies where the level set-up places them: (type, x, y, facing row).
ENEMIES = [
    (2, 224, 1600, 0), (2, 384, 1600, 0), (2, 288, 1504, 0), (2, 192, 1120, 0),
    (2, 544, 1088, 1), (2, 544, 1216, 1), (3, 1184, 1120, 1), (3, 1184, 1248, 1),
    (2, 1632, 1120, 1), (2, 1664, 1280, 1), (2, 1536, 768, 2), (2, 1600, 704, 0),
    (2, 1536, 544, 0), (2, 1568, 160, 0), (2, 1344, 192, 2), (3, 800, 224, 2),
    (3, 704, 160, 2), (3, 704, 288, 2), (2, 224, 160, 2), (2, 224, 224, 2),
    (2, 224, 288, 2), (3, 160, 192, 2), (3, 160, 256, 2), (4, 96, 224, 2),
]


def populated(scene, sheet):
    """The level with its enemies, the speed item and the heroes at the start."""
    img = scene.copy()
    for t, x, y, row in ENEMIES:
        img.alpha_composite(sheet.crop((t * 96 + 32, row * 32, t * 96 + 64, row * 32 + 32)), (x, y))
    img.alpha_composite(S.items_sheet().crop((160, 0, 192, 32)), (1120, 1344))
    for t, x in ((0, 224), (1, 384)):
        img.alpha_composite(sheet.crop((t * 96 + 32, 96, t * 96 + 64, 128)), (x, 2240))
    return img


def write_all(out, scene):
    sheet = S.characters_sheet()
    scene = populated(scene, sheet)
    m = os.path.join(out, "menu")

    def save(img, name):
        # The screens are opaque: no alpha channel needed.
        img.convert("RGB").save(os.path.join(m, name + ".png"))

    save(main_menu(scene, sheet), "main")
    save(settings_menu(scene), "settings")
    save(difficulty_menu(scene), "difficulty")
    save(controls_screen(scene), "controls")
    save(credits_screen(scene), "credits")
    save(charselection_screen(scene, sheet), "charselection")
    save(pause_screen(scene), "pause")
    overlay("LEVEL COMPLETE", "The boss has fallen. Escape: main menu", (255, 236, 140),
            (230, 150, 40)).save(os.path.join(m, "youwin.png"))
    overlay("GAME OVER", "Every hero has fallen. Escape: main menu", (255, 130, 110),
            (180, 24, 24)).save(os.path.join(m, "youlose.png"))
    cursor().save(os.path.join(m, "mouse.png"))
    write_icon(os.path.join(out, "icon", "tvrn.ico"))
