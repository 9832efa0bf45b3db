#!/usr/bin/env python3
"""Checks the picture tools of the end-to-end test on the game's own images
before the test relies on them: a comparison that cannot tell the screens
apart, a cursor search that finds nothing, or a shift search that sees motion
everywhere would let the test pass on a broken game."""

import os
import sys
import tempfile

from checks import Checks
from pictures import Picture, compare, find_sprite, read_png, vertical_shift, write_png

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(PROJECT, "resources")


def blend(picture, sprite, left, top):
    """sprite drawn over picture with its alpha, as the game draws."""
    out = bytearray(picture.rgb)
    for y in range(sprite.height):
        for x in range(sprite.width):
            a = sprite.alpha_at(x, y)
            i = ((top + y) * picture.width + left + x) * 3
            for c, s in enumerate(sprite.pixel(x, y)):
                out[i + c] = (s * a + out[i + c] * (255 - a) + 127) // 255
    return Picture(picture.width, picture.height, out)


def stretched(picture, scale, centred_samples):
    """picture scaled up by nearest neighbour, sampling at pixel centres or at
    pixel corners (renderers do either)."""
    width, height = int(picture.width * scale), int(picture.height * scale)
    offset = 0.5 if centred_samples else 0.0

    def source(i, limit):
        return min(limit - 1, int((i + offset) / scale))

    xs = [source(x, picture.width) for x in range(width)]
    out = bytearray()
    for y in range(height):
        row = picture.row(source(y, picture.height))
        for sx in xs:
            out += row[sx * 3 : sx * 3 + 3]
    return Picture(width, height, out)


def main():
    checks = Checks("picture tools")
    expect = checks.expect

    main_menu = read_png(os.path.join(RESOURCES, "menu", "main.png")).over_black()
    others = {
        name: read_png(os.path.join(RESOURCES, "menu", name + ".png"))
        for name in ("charselection", "pause")
    }
    cursor = read_png(os.path.join(RESOURCES, "menu", "mouse.png")).crop(0, 0, 32, 32)

    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "round.png")
        write_png(main_menu, path)
        expect(read_png(path).rgb == main_menu.rgb, "a written PNG does not read back the same")

    for name, image in others.items():
        share = compare(main_menu, image).fraction()
        expect(share > 0.05, "main.png and %s.png differ in only %.2f%% of the pixels" % (name, 100 * share))

    for place in ((0, 0), (201, 133), (608, 448)):
        shown = blend(main_menu, cursor, *place)
        found = find_sprite(shown, main_menu, cursor)
        expect(found == place, "the cursor drawn at %s is found at %s" % (place, found))
        box = (place[0], place[1], place[0] + 32, place[1] + 32)
        expect(compare(shown, main_menu, [box]).count == 0,
               "the screen differs away from a cursor at %s" % (place,))
        expect(compare(shown, main_menu).count > 0, "a cursor at %s changes no pixel" % (place,))
    expect(find_sprite(main_menu, main_menu, cursor) is None, "a cursor is found on a screen without one")

    for shift in (0, 37, 130):
        rows = [main_menu.row(max(0, y - shift)) for y in range(main_menu.height)]
        moved = Picture(main_menu.width, main_menu.height, b"".join(rows))
        found, share, rivals = vertical_shift(main_menu, moved, [(220, 260)], 64, 400)
        expect(
            (found, rivals) == (shift, []) and share > 0.9,
            "a picture moved down %d px reads as %d px (%.0f%% of rows, rivals %s)"
            % (shift, found, 100 * share, rivals),
        )

    for centred in (True, False):
        big = stretched(main_menu, 1.6, centred)
        back = big.scaled_down(640, 480, big.width, big.height)
        expect(compare(back, main_menu).count == 0,
               "a picture scaled by 1.6 does not scale back (centred %s)" % centred)

    return checks.report("picture tools check out on the game's menu images")


if __name__ == "__main__":
    sys.exit(main())
