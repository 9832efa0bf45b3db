"""The level: a ground grid and an object grid, turned into the four layers.

The course runs up the start corridor (columns 0-13), east along the lower
street (rows 34-45), up the climb (columns 47-52) past the warehouse (the
indoor box, columns 53-59, rows 17-39), and west along the top street
(rows 2-12) into the boss arena (columns 0-20). Everything that is not
ground is blocked; the camera's fixed views depend on where those walls are.
A player at speed 4 keeps its position modulo 4, and with x or y of 2 modulo
4 a 32-pixel box fits through no gap one tile wide: every passage on the way
to a box or the boss is two tiles wide.
"""

from . import paint as P

COLS, ROWS = 60, 75

# Ground characters.
ROAD, LINE_H, LINE_V, ZEBRA_V, ZEBRA_H = ".", "-", "|", "z", "Z"
WALK, GRASS, PLAZA, ARENA, SIGIL, WOOD, CONCRETE = ",", '"', "p", "q", "*", "f", "g"

# Object characters: buildings by style, walls and obstacles.
BUILDINGS = {"#": "a", "%": "b", "&": "c"}
WALL = "X"
TALL = set(BUILDINGS) | {WALL}
BOX, DOOR = "B", "D"
SIMPLE_OBJECTS = {
    "c": "crate", "o": "barrel", "s": "sandbags", "j": "jersey", "x": "dumpster",
    "e": "planter", "b": "bench", "P": "pillar", "y": "brazier", "T": "trunk",
}
LAMP = "l"
CAR_H, CAR_V, WRECK = "h", "v", "w"  # the first cell; the second is marked "+"

WALK_BLOCKED, WALK_FREE, WALK_BOX, WALK_DOOR = 0, 1, 2, 3

# The indoor box (the warehouse) and its doorways, which stay open to the sky
# so that the entrances can be seen from the street.
INDOOR = (53, 17, 59, 39)
DOORWAYS = [(53, 20), (53, 21), (53, 31), (53, 32)]


class Grid:
    def __init__(self):
        self.ground = [[ROAD] * COLS for _ in range(ROWS)]
        self.obj = [["%"] * COLS for _ in range(ROWS)]
        self.car_color = {}

    def ground_fill(self, c0, r0, c1, r1, ch, clear=True):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.ground[r][c] = ch
                if clear:
                    self.obj[r][c] = None

    def obj_fill(self, c0, r0, c1, r1, ch):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.obj[r][c] = ch

    def put(self, c, r, ch):
        assert self.obj[r][c] is None, "cell (%d, %d) is taken" % (c, r)
        self.obj[r][c] = ch

    def place(self, ch, cells):
        for c, r in cells:
            self.put(c, r, ch)

    def cars(self, kind, cars):
        """Two-tile vehicles: the named cell and the one right of it (or below)."""
        for c, r, color in cars:
            self.put(c, r, kind)
            if kind == CAR_V:
                self.put(c, r + 1, "+")
            else:
                self.put(c + 1, r, "+")
            self.car_color[(c, r)] = color


def row(r, columns):
    return [(c, r) for c in columns]


def column(c, rows):
    return [(c, r) for r in rows]


def layout():
    g = Grid()

    # --- blocks of buildings (everything starts as style b) ---
    g.obj_fill(0, 0, 59, 74, "%")
    for c0, c1, ch in ((21, 27, "#"), (28, 35, "%"), (36, 41, "&"), (42, 46, "#"),
                       (47, 52, "%"), (53, 59, "&")):
        g.obj_fill(c0, 0, c1, 1, ch)
    for c0, c1, ch in ((21, 28, "#"), (29, 34, "&"), (35, 39, "%")):
        g.obj_fill(c0, 13, c1, 30, ch)
    g.obj_fill(40, 13, 46, 21, "#")
    g.obj_fill(40, 22, 46, 30, "&")
    for c0, c1, ch in ((0, 6, "&"), (7, 14, "#"), (15, 22, "%"), (23, 30, "&"),
                       (31, 38, "#"), (39, 46, "%")):
        g.obj_fill(c0, 31, c1, 33, ch)
    for r0, r1, ch in ((34, 45, "%"), (46, 58, "#"), (59, 74, "&")):
        g.obj_fill(0, r0, 0, r1, ch)
    for r0, r1, ch in ((46, 52, "&"), (53, 60, "#"), (61, 67, "%"), (68, 74, "#")):
        g.obj_fill(14, r0, 21, r1, ch)

    # --- the boss arena: a walled court, the gate on its east side ---
    g.obj_fill(0, 0, 20, 1, WALL)
    g.obj_fill(0, 13, 20, 14, WALL)
    g.obj_fill(0, 2, 0, 12, WALL)
    g.ground_fill(1, 2, 20, 12, ARENA)
    # The gate posts stand in column 18, behind a forecourt: when the view
    # locks on the arena it pans left and drags the players with it as far as
    # x 608, so columns 19-21 hold nothing a player could be pushed into.
    g.obj_fill(18, 2, 18, 3, WALL)
    g.obj_fill(18, 11, 18, 12, WALL)
    g.ground_fill(2, 6, 4, 8, SIGIL)
    g.place("y", [(1, 2), (17, 2), (1, 12), (17, 12)])
    g.place("P", [(11, 3), (11, 11), (15, 5), (15, 9), (10, 7)])

    # --- the top street ---
    g.ground_fill(21, 2, 46, 3, WALK)
    g.ground_fill(21, 4, 46, 10, ROAD)
    g.ground_fill(21, 7, 46, 7, LINE_H, clear=False)
    g.ground_fill(21, 11, 46, 12, WALK)
    g.place(LAMP, row(2, (25, 33, 41)) + row(12, (29, 37, 45)))
    g.place("e", row(2, (29, 37)))
    g.cars(WRECK, [(27, 5, None)])
    g.cars(CAR_H, [(34, 10, "white"), (40, 4, "red")])
    g.place("s", column(31, (4, 5, 6, 9, 10)))
    g.place("j", column(38, (8, 9)))
    g.place("c", row(3, (44, 45)))
    g.place("o", column(24, (11, 12)))

    # --- the plaza at the top of the climb ---
    g.ground_fill(47, 2, 59, 16, PLAZA)
    g.ground_fill(54, 4, 58, 14, GRASS)
    g.place("T", column(56, (6, 12)))
    g.place("b", row(9, (55, 57)))
    g.place("c", column(52, (2, 3)))
    g.place("o", [(50, 2)])
    g.place(BOX, [(51, 3)])
    g.place(LAMP, [(48, 12), (52, 15)])

    # --- the climb: a lane between the block and the warehouse ---
    g.ground_fill(47, 17, 52, 33, ROAD)
    g.ground_fill(47, 17, 47, 33, WALK, clear=False)
    g.ground_fill(52, 17, 52, 33, WALK, clear=False)
    # A lamp on the corner at the foot of the climb keeps a tile of margin:
    # a diagonal push into the building's corner there would otherwise end
    # in the top street's fixed view.
    g.place(LAMP, [(47, 33)])
    g.cars(CAR_V, [(51, 17, "taxi")])
    g.place("s", row(21, (47, 48)))
    g.place("j", row(27, (50, 51)))
    g.place("o", [(47, 29)])
    g.place("c", column(52, (25, 26)))

    # --- the lower street ---
    g.ground_fill(1, 34, 52, 35, WALK)
    g.ground_fill(1, 36, 2, 45, WALK)
    g.ground_fill(3, 36, 59, 44, ROAD)
    g.ground_fill(12, 40, 52, 40, LINE_H, clear=False)
    g.ground_fill(13, 36, 14, 42, ZEBRA_V, clear=False)
    g.ground_fill(12, 45, 59, 45, WALK)
    g.ground_fill(3, 45, 11, 45, ROAD)
    g.place(LAMP, row(34, (12, 21, 30, 39)))
    g.place("e", row(34, (25, 34, 43)))
    g.cars(CAR_H, [(19, 36, "red"), (27, 36, "blue"), (42, 36, "white"),
                   (22, 44, "blue"), (38, 44, "red"), (48, 44, "white")])
    g.cars(WRECK, [(30, 39, None)])
    g.place("s", row(41, (24, 25)))
    g.place("j", column(44, (39, 40)) + column(59, (40, 41, 43, 44)))
    g.place("T", row(45, (18, 31, 44)))
    g.place(BOX, [(59, 42)])
    g.place("x", [(57, 45)])
    # The corner at the mouth of the start corridor: the pavement juts out to
    # the crossing and planters close it to the east. Players cross x 448,
    # from the corridor's view into the street's, only at y 1344 and above,
    # where both views stand at the same height.
    g.ground_fill(12, 43, 15, 44, WALK)
    g.place("e", column(15, (43, 44, 45)))

    # --- the warehouse: lower hall, box room behind a double door, upper store ---
    g.obj_fill(53, 17, 59, 39, WALL)
    g.ground_fill(54, 18, 58, 25, WOOD)
    g.ground_fill(54, 27, 58, 29, WOOD)
    g.ground_fill(54, 31, 58, 38, CONCRETE)
    g.ground_fill(53, 20, 53, 21, WOOD)
    g.ground_fill(53, 31, 53, 32, CONCRETE)
    g.ground_fill(56, 30, 57, 30, WOOD)
    g.place(DOOR, [(56, 30), (57, 30)])
    # The store's corner box is opened from its left, where there is room.
    g.place(BOX, [(54, 28), (58, 19)])
    g.place("c", [(58, 20), (58, 24), (58, 33), (58, 34), (57, 34), (55, 37)])
    g.place("o", [(54, 23), (54, 24), (58, 37)])

    # --- the start corridor ---
    g.ground_fill(1, 46, 2, 73, WALK)
    g.ground_fill(3, 46, 11, 73, ROAD)
    g.ground_fill(12, 46, 13, 73, WALK)
    g.ground_fill(3, 46, 11, 47, ZEBRA_H, clear=False)
    g.ground_fill(7, 49, 7, 69, LINE_V, clear=False)
    g.place(LAMP, column(2, (50, 58, 66)) + column(12, (54, 62)))
    g.cars(CAR_V, [(3, 52, "taxi"), (3, 63, "army"), (11, 57, "army"), (11, 66, "taxi")])
    g.place("s", row(56, (5, 6, 9, 10)))
    g.cars(WRECK, [(6, 61, None)])
    g.place("c", [(1, 62)])
    g.place("o", [(1, 63), (13, 57)])
    g.place("x", [(13, 64)])
    g.place("e", [(13, 52)])
    # The checkpoint where the players start.
    g.place("j", row(73, range(3, 12)))
    g.place("s", row(73, (1, 2, 12, 13)))
    g.cars(CAR_V, [(4, 71, "army")])
    g.place("c", row(71, (10, 11)))
    g.place("o", [(1, 70)])

    # Row 74 lies below the lowest view: keep it a wall.
    for c in range(COLS):
        if g.obj[74][c] is None:
            g.obj[74][c] = "%"
    return g


# ---------------------------------------------------------------- layers

def blocked_structure(g, c, r):
    """Buildings and walls, with the world beyond the map counting as one."""
    if not (0 <= c < COLS and 0 <= r < ROWS):
        return True
    return g.obj[r][c] in TALL


def same_building(g, c, r, ch):
    if not (0 <= c < COLS and 0 <= r < ROWS):
        return True
    return g.obj[r][c] == ch


def variant(c, r, n, salt):
    return (c * 73856093 ^ r * 19349663 ^ salt * 83492791) % n


def ground_tile(g, c, r):
    ch = g.ground[r][c]
    if ch == ROAD:
        v = variant(c, r, 23, 1)
        return "road_cracked" if v < 2 else "road_stain" if v == 2 else \
            "manhole" if v == 3 and c % 3 == 0 else "road"
    if ch == LINE_H:
        return "road_line_h"
    if ch == LINE_V:
        return "road_line_v"
    if ch == ZEBRA_V:
        return "zebra_v"
    if ch == ZEBRA_H:
        return "zebra_h"
    if ch == WALK:
        def road(cc, rr):
            return 0 <= cc < COLS and 0 <= rr < ROWS and g.ground[rr][cc] in (
                ROAD, LINE_H, LINE_V, ZEBRA_V, ZEBRA_H) and not (
                g.obj[rr][cc] in TALL)
        for side, (dc, dr) in (("s", (0, 1)), ("n", (0, -1)), ("e", (1, 0)), ("w", (-1, 0))):
            if road(c + dc, r + dr):
                return "walk_curb_" + side
        return "walk_b" if variant(c, r, 5, 2) == 0 else "walk"
    if ch == GRASS:
        return "grass_flowers" if variant(c, r, 4, 3) == 0 else "grass"
    if ch == PLAZA:
        return "plaza_b" if variant(c, r, 6, 4) == 0 else "plaza"
    if ch == ARENA:
        return "arena_b" if variant(c, r, 5, 5) == 0 else "arena"
    if ch == SIGIL:
        c0, r0 = c, r
        while c0 > 0 and g.ground[r][c0 - 1] == SIGIL:
            c0 -= 1
        while r0 > 0 and g.ground[r0 - 1][c] == SIGIL:
            r0 -= 1
        return "sigil_%d%d" % (c - c0, r - r0)
    if ch == WOOD:
        return "floor_wood"
    if ch == CONCRETE:
        return "floor_concrete"
    raise ValueError("unknown ground %r at (%d, %d)" % (ch, c, r))


def object_tile(g, c, r):
    ch = g.obj[r][c]
    if ch is None:
        # Walls and buildings throw a shadow to the lower right.
        top = blocked_structure(g, c, r - 1)
        left = blocked_structure(g, c - 1, r)
        if top and left:
            return "shadow_topleft"
        if top:
            return "shadow_top"
        if left:
            return "shadow_left"
        if blocked_structure(g, c - 1, r - 1):
            return "shadow_corner"
        return None
    if ch in BUILDINGS:
        style = BUILDINGS[ch]
        n = not same_building(g, c, r - 1, ch)
        s = not blocked_structure(g, c, r + 1)
        w = not same_building(g, c - 1, r, ch)
        e = not same_building(g, c + 1, r, ch)
        if s:
            if w and not e:
                return "front_%s_l" % style
            if e and not w:
                return "front_%s_r" % style
            return "front_%s_mv" % style if variant(c, r, 4, 6) == 0 else "front_%s_m" % style
        bottom = not same_building(g, c, r + 1, ch)
        part = ("t" if n else "b" if bottom else "") + ("l" if w else "r" if e else "")
        if part in ("", "t", "b"):
            part = {"": "c", "t": "t", "b": "b"}[part]
        if part == "c" and variant(c, r, 9, 7) == 0:
            part = "cv"
        return "roof_%s_%s" % (style, part)
    if ch == WALL:
        return "wall_top" if blocked_structure(g, c, r + 1) else "wall_face"
    if ch == BOX:
        return "box"
    if ch == DOOR:
        # A double door stands in the wall like a single one.
        def wall_or_door(cc):
            return blocked_structure(g, cc, r) or g.obj[r][cc] == DOOR
        across = wall_or_door(c - 1) and wall_or_door(c + 1)
        return "door_h" if across else "door_v"
    if ch in SIMPLE_OBJECTS:
        return SIMPLE_OBJECTS[ch]
    if ch == LAMP:
        return "lamp_base"
    if ch in (CAR_H, WRECK):
        color = g.car_color[(c, r)]
        return "wreck_l" if ch == WRECK else "car_%s_l" % color
    if ch == CAR_V:
        return "car_%s_t" % g.car_color[(c, r)]
    if ch == "+":
        if c > 0 and g.obj[r][c - 1] in (CAR_H, WRECK) and (c - 1, r) in g.car_color:
            prev = g.obj[r][c - 1]
            return "wreck_r" if prev == WRECK else "car_%s_r" % g.car_color[(c - 1, r)]
        return "car_%s_b" % g.car_color[(c, r - 1)]
    raise ValueError("unknown object %r at (%d, %d)" % (ch, c, r))


def walk_value(g, c, r):
    ch = g.obj[r][c]
    if ch is None:
        return WALK_FREE
    if ch == BOX:
        return WALK_BOX
    if ch == DOOR:
        return WALK_DOOR
    return WALK_BLOCKED


def over_tiles(g):
    over = {}
    c0, r0, c1, r1 = INDOOR
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if (c, r) in DOORWAYS:
                continue
            if r == r1:
                part = "l" if c == c0 else "r" if c == c1 else (
                    "mv" if c == 56 else "m")
                over[(c, r)] = "front_w_%s" % part
                continue
            vert = "t" if r == r0 else ""
            hor = "l" if c == c0 else "r" if c == c1 else ""
            part = vert + hor or "c"
            if part == "c" and (r - r0) % 6 == 3 and c in (55, 57):
                part = "cv"
            over[(c, r)] = "roof_w_%s" % part
    for r in range(ROWS):
        for c in range(COLS):
            ch = g.obj[r][c]
            if ch == "T":
                for dr in (-1, 0, 1):
                    for dc in (-1, 0, 1):
                        cc, rr = c + dc, r + dr
                        if 0 <= cc < COLS and 0 <= rr < ROWS:
                            assert (cc, rr) not in over, "tree top overlaps at %d, %d" % (cc, rr)
                            over[(cc, rr)] = "canopy_%d%d" % (dc + 1, dr + 1)
            elif ch == LAMP:
                assert (c, r - 1) not in over, "lamp head overlaps at %d, %d" % (c, r - 1)
                over[(c, r - 1)] = "lamp_top"
    return over


def build_layers(tile_numbers):
    """Returns the base, object, walk and over layers as lists of 4500 ints."""
    g = layout()
    over = over_tiles(g)
    base, obj, walk, top = [], [], [], []
    for r in range(ROWS):
        for c in range(COLS):
            base.append(tile_numbers[ground_tile(g, c, r)])
            key = object_tile(g, c, r)
            obj.append(tile_numbers[key] if key else 0)
            walk.append(walk_value(g, c, r))
            top.append(tile_numbers[over[(c, r)]] if (c, r) in over else 0)
    return base, obj, walk, top


def write_layer(path, values):
    lines = []
    for r in range(ROWS):
        lines.append(" ".join("%d" % v for v in values[r * COLS:(r + 1) * COLS]))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def render(tiles_by_number, layers, box=None):
    """Composites base, object and over layers into one picture (a preview)."""
    base, obj, _, top = layers
    c0, r0, c1, r1 = box or (0, 0, COLS - 1, ROWS - 1)
    img = P.new((c1 - c0 + 1) * 32, (r1 - r0 + 1) * 32, (0, 0, 0, 255))
    for layer in (base, obj, top):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                t = layer[r * COLS + c]
                if layer is base and t == 0:
                    t = 1
                if t > 0:
                    tile = tiles_by_number[t]
                    img.alpha_composite(tile, ((c - c0) * 32, (r - r0) * 32))
    return img
