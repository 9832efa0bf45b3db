"""Pictures for the end-to-end test: PNG and PPM files in and out, and the
comparisons the steps make (standard library only)."""

import struct
import zlib

# The renderers may round a blended channel differently by one or two.
TOLERANCE = 3


class Picture:
    """An RGB picture, or RGBA when alpha is given: rows of bytes."""

    def __init__(self, width, height, rgb, alpha=None):
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)
        self.alpha = bytes(alpha) if alpha is not None else None
        self._over_black = None
        if len(self.rgb) != width * height * 3:
            raise ValueError("picture data does not fit %dx%d" % (width, height))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def alpha_at(self, x, y):
        return 255 if self.alpha is None else self.alpha[y * self.width + x]

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = y * self.width * 3
        return self.rgb[start + x0 * 3 : start + x1 * 3]

    def crop(self, left, top, width, height):
        if left < 0 or top < 0 or left + width > self.width or top + height > self.height:
            raise ValueError(
                "crop %dx%d+%d+%d outside the %dx%d picture"
                % (width, height, left, top, self.width, self.height)
            )
        rows = [self.row(y, left, left + width) for y in range(top, top + height)]
        alpha = None
        if self.alpha is not None:
            alpha = b"".join(
                self.alpha[y * self.width + left : y * self.width + left + width]
                for y in range(top, top + height)
            )
        return Picture(width, height, b"".join(rows), alpha)

    def over_black(self):
        """The picture as it shows when blended over black."""
        if self.alpha is None:
            return self
        if self._over_black is not None:
            return self._over_black
        out = bytearray(self.rgb)
        for i, a in enumerate(self.alpha):
            if a != 255:
                for c in range(3):
                    out[i * 3 + c] = (out[i * 3 + c] * a + 127) // 255
        self._over_black = Picture(self.width, self.height, out)
        return self._over_black

    def scaled_down(self, width, height, frame_width, frame_height):
        """The width x height picture that a nearest-neighbour scaling has
        stretched, centred with black bars, over this frame_width x frame_height
        frame: each pixel read at the middle of its block."""
        scale = min(frame_width / width, frame_height / height)
        left = (frame_width - width * scale) / 2.0
        top = (frame_height - height * scale) / 2.0
        xs = [int(left + (x + 0.5) * scale) for x in range(width)]
        out = bytearray()
        for y in range(height):
            sy = int(top + (y + 0.5) * scale)
            row = self.row(sy)
            for sx in xs:
                out += row[sx * 3 : sx * 3 + 3]
        return Picture(width, height, out)


def _read_chunks(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % name)
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        yield kind, data[pos + 8 : pos + 8 + length]
        pos += 12 + length


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1 : pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)
        out[y * stride : (y + 1) * stride] = line
        prev = line
    return out


def read_png(path):
    """An 8-bit, non-interlaced PNG (grey, RGB, palette, with or without
    alpha) as an RGBA Picture."""
    with open(path, "rb") as f:
        data = f.read()
    header, idat, palette, trns = None, [], None, None
    for kind, body in _read_chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat.append(body)
    if header is None:
        raise ValueError("%s has no header" % path)
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or interlace != 0:
        raise ValueError("%s: only 8-bit non-interlaced PNG is read here" % path)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color]
    pixels = _unfilter(zlib.decompress(b"".join(idat)), width, height, channels)
    count = width * height
    if color == 6:
        rgb = bytearray(count * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[0::4], pixels[1::4], pixels[2::4]
        alpha = pixels[3::4]
    elif color == 2:
        rgb, alpha = pixels, None
        if trns:
            key = struct.unpack(">HHH", trns[:6])
            alpha = bytearray(
                0 if tuple(pixels[i * 3 : i * 3 + 3]) == key else 255 for i in range(count)
            )
    elif color == 3:
        rgb = bytearray(count * 3)
        alpha = bytearray(count)
        for i, v in enumerate(pixels):
            rgb[i * 3 : i * 3 + 3] = palette[v * 3 : v * 3 + 3]
            alpha[i] = trns[v] if trns and v < len(trns) else 255
    else:
        grey = pixels[0::channels]
        rgb = bytearray(count * 3)
        rgb[0::3] = rgb[1::3] = rgb[2::3] = grey
        alpha = pixels[1::2] if color == 4 else None
    return Picture(width, height, rgb, alpha)


def write_png(picture, path):
    raw = b"".join(b"\x00" + picture.row(y) for y in range(picture.height))

    def chunk(kind, body):
        return (
            struct.pack(">I", len(body))
            + kind
            + body
            + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        )

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def read_ppm(path):
    """A binary PPM (P6) of 8 or 16 bits per channel."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6":
        raise ValueError("%s is not a binary PPM" % path)
    width, height, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    body = data[pos + 1 :]
    if maxval > 255:
        body = body[0::2]  # the high byte of each 16-bit sample
    return Picture(width, height, body[: width * height * 3])


def differs(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > TOLERANCE


class Mismatch:
    """The pixels of a picture that differ from a reference beyond the tolerance."""

    def __init__(self, count, total, first, box, partial):
        self.count = count
        self.total = total
        self.first = first
        self.box = box
        self.partial = partial

    def fraction(self):
        return self.count / self.total if self.total else 0.0

    def __str__(self):
        if not self.count:
            return "no pixel differs"
        if self.partial:
            return "more than %d pixels differ, the first at %s" % (self.count - 1, self.first)
        return "%d of %d pixels differ (%.2f%%), the first at %s, all within x %d..%d, y %d..%d" % (
            (self.count, self.total, 100.0 * self.fraction(), self.first) + self.box
        )


def compare(picture, reference, skip=(), give_up=None):
    """Compares picture with reference (an RGB or RGBA picture of the same
    size, taken as drawn over black), leaving out the rectangles in skip
    ((left, top, right, bottom), right and bottom excluded). Counting stops
    once more than give_up pixels differ."""
    ref = reference.over_black()
    if (picture.width, picture.height) != (ref.width, ref.height):
        raise ValueError(
            "picture %dx%d, reference %dx%d"
            % (picture.width, picture.height, ref.width, ref.height)
        )
    count, total, first = 0, 0, None
    x0 = y0 = 1 << 30
    x1 = y1 = -1
    for y in range(picture.height):
        cuts = [(l, r) for (l, t, r, b) in skip if t <= y < b]
        row_a, row_b = picture.row(y), ref.row(y)
        if row_a == row_b and not cuts:
            total += picture.width
            continue
        for x in range(picture.width):
            if any(l <= x < r for l, r in cuts):
                continue
            total += 1
            i = x * 3
            if row_a[i : i + 3] == row_b[i : i + 3]:
                continue
            if differs(row_a[i : i + 3], row_b[i : i + 3]):
                count += 1
                first = first or (x, y)
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
                if give_up is not None and count > give_up:
                    return Mismatch(count, picture.width * picture.height, first, (x0, x1, y0, y1), True)
    return Mismatch(count, total, first, (x0, x1, y0, y1), False)


def _opaque_pixels(sprite):
    return [
        (sx, sy, sprite.pixel(sx, sy))
        for sy in range(sprite.height)
        for sx in range(sprite.width)
        if sprite.alpha_at(sx, sy) == 255
    ]


def sprite_mismatch(picture, sprite, left, top, give_up=None, opaque=None):
    """How many fully opaque pixels of sprite, put with its top-left corner at
    (left, top), picture does not show; and how many were tested. Counting
    stops once more than give_up are found."""
    bad = tested = 0
    for sx, sy, colour in opaque if opaque is not None else _opaque_pixels(sprite):
        x, y = left + sx, top + sy
        if not (0 <= x < picture.width and 0 <= y < picture.height):
            continue
        tested += 1
        if differs(picture.pixel(x, y), colour):
            bad += 1
            if give_up is not None and bad > give_up:
                break
    return bad, tested


def find_sprite(picture, background, sprite, limit=0.02):
    """Where sprite lies in picture when drawn over background: the top-left
    corner, found in the area where the two differ; None when nothing differs
    or nothing there shows the sprite."""
    x0 = y0 = None
    x1 = y1 = -1
    for y in range(picture.height):
        a, b = picture.row(y), background.row(y)
        if a == b:
            continue
        for x in range(picture.width):
            if differs(a[x * 3 : x * 3 + 3], b[x * 3 : x * 3 + 3]):
                x0 = x if x0 is None else min(x0, x)
                y0 = y if y0 is None else min(y0, y)
                x1, y1 = max(x1, x), max(y1, y)
    if x0 is None:
        return None
    opaque = _opaque_pixels(sprite)
    # A sprite may run off the right and bottom edges; a cursor's corner
    # never lies left of or above the picture.
    best, best_score = None, None
    for top in range(max(0, y1 - sprite.height + 1), y0 + 1):
        for left in range(max(0, x1 - sprite.width + 1), x0 + 1):
            give_up = best_score[0] if best_score else None
            bad, tested = sprite_mismatch(picture, sprite, left, top, give_up, opaque)
            if tested and (best_score is None or (bad, -tested) < best_score):
                best, best_score = (left, top), (bad, -tested)
    if best is None or best_score[0] > limit * -best_score[1]:
        return None
    return best


def vertical_shift(before, after, skip_columns, skip_top, max_shift):
    """The downward shift d of after against before that makes most rows agree
    (after row y + d equals before row y, rows from skip_top, with the columns
    in skip_columns left out), with the share of rows that agree, and every
    other shift that does nearly as well."""

    def key(picture, y):
        parts, x = [], 0
        for left, right in sorted(skip_columns):
            parts.append(picture.row(y, x, left))
            x = right
        parts.append(picture.row(y, x))
        return b"".join(parts)

    rows_before = {}
    for y in range(skip_top, before.height):
        rows_before.setdefault(key(before, y), []).append(y)
    votes = [0] * (max_shift + 1)
    for y in range(skip_top, after.height):
        for yb in rows_before.get(key(after, y), ()):
            d = y - yb
            if 0 <= d <= max_shift:
                votes[d] += 1
    shares = [votes[d] / max(1, after.height - skip_top - d) for d in range(max_shift + 1)]
    best = max(range(max_shift + 1), key=lambda d: shares[d])
    rivals = [d for d in range(max_shift + 1) if d != best and shares[d] >= shares[best] - 0.02]
    return best, shares[best], rivals
