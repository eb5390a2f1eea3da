#!/usr/bin/env python3
"""Draws the program's own mouse cursors and writes them as .cur files beside this script.

They follow the look of the system's monochrome cursors: 32 x 32 pixels, a white body with a one-pixel
black outline for arrows and hands, an inverting bar for the text caret, so every cursor stays visible on
light and dark paper alike. A tool cursor is the plain cursor with the tool's small badge at its lower right.
Run it again after changing a picture; the .cur files are kept in the repository (resources/Cursors.rc names
them).
Pixel codes: '.' transparent, 'X' black, 'o' white, '~' inverted screen."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32


class Cursor:
    def __init__(self, hot=(0, 0)):
        self.px = [["."] * SIZE for _ in range(SIZE)]
        self.hot = hot

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < SIZE and 0 <= y < SIZE else "."

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def art(self, x0, y0, rows):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != " ":
                    self.set(x0 + dx, y0 + dy, c)

    def body(self, points):
        """A white shape with a black outline: points is the set of pixels the shape covers."""
        for (x, y) in points:
            inside = all((x + dx, y + dy) in points for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            self.set(x, y, "o" if inside else "X")

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def write(self, name):
        # Rows bottom-up: the colour (XOR) plane, then the AND mask; 4 bytes a row for 32 pixels.
        xor_rows, and_rows = [], []
        for y in reversed(range(SIZE)):
            xo, an = 0, 0
            for x in range(SIZE):
                c = self.px[y][x]
                bit = 1 << (31 - x)
                if c in ".~":
                    an |= bit
                if c in "o~":
                    xo |= bit
            xor_rows.append(struct.pack(">I", xo))
            and_rows.append(struct.pack(">I", an))
        image = (struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, SIZE * SIZE // 4, 0, 0, 2, 0)
                 + bytes([0, 0, 0, 0, 255, 255, 255, 0]) + b"".join(xor_rows) + b"".join(and_rows))
        header = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, self.hot[0], self.hot[1],
                                                            len(image), 6 + 16)
        with open(os.path.join(HERE, name + ".cur"), "wb") as f:
            f.write(header + image)


def polygon(points):
    """The pixels inside a polygon (even-odd rule at pixel centres), edges included."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = set()
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            cx, cy = x + 0.5, y + 0.5
            inside = False
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay > cy) != (by > cy) and cx < ax + (cy - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            if inside:
                out.add((x, y))
    return out


def grow(points):
    return points | {(x + dx, y + dy) for (x, y) in points for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}


# ---- the plain cursors

ARROW = polygon([(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)])


def arrow(c, dx=0, dy=0):
    c.body({(x + dx, y + dy) for (x, y) in ARROW})


def mirrored_arrow(c, x0):
    """The arrow pointing up and right, as over the zone left of the text (its tip at x0 + 12)."""
    c.body({(x0 + 12 - x, y) for (x, y) in ARROW})


def ibeam(c, italic=False, x0=4):
    # The caret bar with its serifs, inverting the screen under it; an italic one leans to the right.
    for y in range(2, 18):
        shift = (17 - y) // 5 if italic else 0
        c.set(x0 + shift, y, "~")
    top = 3 if italic else 0
    c.rect(x0 - 3 + top, 1, x0 - 1 + top, 1, "~")
    c.rect(x0 + 1 + top, 1, x0 + 3 + top, 1, "~")
    c.rect(x0 - 3, 18, x0 - 1, 18, "~")
    c.rect(x0 + 1, 18, x0 + 3, 18, "~")


def text_box(c, x0, y0, dotted=True):
    # The small page of dragged text: a dotted frame with a white inside.
    c.rect(x0, y0, x0 + 9, y0 + 6, "o")
    for x in range(x0, x0 + 10):
        for y in (y0, y0 + 6):
            c.set(x, y, "X" if not dotted or (x + y) % 2 == 0 else "o")
    for y in range(y0, y0 + 7):
        for x in (x0, x0 + 9):
            c.set(x, y, "X" if not dotted or (x + y) % 2 == 0 else "o")


def plus_badge(c, x0, y0):
    c.rect(x0, y0, x0 + 6, y0 + 6, "o")
    c.rect(x0, y0, x0 + 6, y0, "X")
    c.rect(x0, y0 + 6, x0 + 6, y0 + 6, "X")
    c.rect(x0, y0, x0, y0 + 6, "X")
    c.rect(x0 + 6, y0, x0 + 6, y0 + 6, "X")
    c.rect(x0 + 3, y0 + 2, x0 + 3, y0 + 4, "X")
    c.rect(x0 + 2, y0 + 3, x0 + 4, y0 + 3, "X")


def cross_badge(c, x0, y0):
    # A thing dragged off its place and let go there is taken away: a white square crossed out.
    c.rect(x0, y0, x0 + 6, y0 + 6, "o")
    c.rect(x0, y0, x0 + 6, y0, "X")
    c.rect(x0, y0 + 6, x0 + 6, y0 + 6, "X")
    c.rect(x0, y0, x0, y0 + 6, "X")
    c.rect(x0 + 6, y0, x0 + 6, y0 + 6, "X")
    c.line(x0 + 2, y0 + 2, x0 + 4, y0 + 4, "X")
    c.line(x0 + 4, y0 + 2, x0 + 2, y0 + 4, "X")


# ---- tool badges at the lower right (x 17..31, y 17..31)

def brush_badge(c):
    c.body(polygon([(25, 17), (30, 17), (30, 24), (25, 24)]))      # the bristles' holder
    c.body(polygon([(24, 23), (31, 23), (31, 30), (24, 30)]))      # the bristles
    for x in range(25, 31, 2):
        c.line(x, 25, x, 29, "X")
    c.rect(26, 18, 29, 21, "X")


def highlighter_badge(c):
    c.body(polygon([(26, 16), (31, 21), (24, 28), (19, 23)]))
    c.body(polygon([(19, 23), (24, 28), (21, 31), (17, 31), (17, 26)]))
    c.rect(18, 29, 20, 30, "X")


def font_colour_badge(c):
    # A capital A over a solid bar.
    c.body(polygon([(21, 17), (25, 17), (30, 27), (26, 27), (25, 25), (21, 25), (20, 27), (16, 27)]))
    c.rect(22, 21, 24, 22, "X")
    c.rect(17, 28, 30, 31, "X")


BADGES = {"FBr": brush_badge, "Hlt": highlighter_badge, "FntClr": font_colour_badge}


def selection_line(c):
    mirrored_arrow(c, 6)
    c.hot = (18, 0)


def four_way(c, cx, cy, arm, white=True):
    pts = set()
    for d in range(-arm, arm + 1):
        pts |= {(cx + d, cy), (cx + d, cy + 1), (cx, cy + d), (cx + 1, cy + d)}
    for k in range(4):
        pts |= {(cx - arm + k, cy - k + j) for j in range(2 * k + 2)}
        pts |= {(cx + arm + 1 - k, cy - k + j) for j in range(2 * k + 2)}
        pts |= {(cx - k + j, cy - arm + k) for j in range(2 * k + 2)}
        pts |= {(cx - k + j, cy + arm + 1 - k) for j in range(2 * k + 2)}
    if white:
        c.body(grow(pts))
    for p in pts:
        c.set(*p, "X")


def hand(c, closed):
    if closed:
        palm = polygon([(6, 10), (24, 10), (25, 22), (21, 28), (10, 28), (5, 20)])
        knuckles = set()
        for x0 in (6, 11, 15, 19):
            knuckles |= polygon([(x0, 7), (x0 + 5, 7), (x0 + 5, 12), (x0, 12)])
        c.body(palm | knuckles)
        for x0 in (11, 15, 19):
            c.line(x0, 8, x0, 11, "X")
        c.hot = (15, 16)
    else:
        palm = polygon([(7, 14), (24, 14), (25, 23), (21, 29), (10, 29), (4, 19)])
        fingers = set()
        for x0, top in ((7, 6), (11, 2), (15, 3), (19, 6)):
            fingers |= polygon([(x0, top), (x0 + 4, top), (x0 + 4, 16), (x0, 16)])
        thumb = polygon([(1, 14), (4, 13), (9, 19), (7, 22)])
        c.body(palm | fingers | thumb)
        for x0 in (11, 15, 19):
            c.line(x0, 10, x0, 15, "X")
        c.hot = (15, 15)


def magnifier(c):
    ring = {(x, y) for x in range(0, 17) for y in range(0, 17) if 30 <= (x - 8) ** 2 + (y - 8) ** 2 <= 70}
    glass = {(x, y) for x in range(0, 17) for y in range(0, 17) if (x - 8) ** 2 + (y - 8) ** 2 < 30}
    handle = polygon([(13, 15), (15, 13), (24, 22), (22, 24)])
    c.body(ring | glass | handle)
    for p in ring:
        c.set(*p, "X")
    c.rect(5, 8, 11, 8, "X")
    c.rect(8, 5, 8, 11, "X")
    c.hot = (8, 8)


def wheel_origin(c, row, col, static=False):
    # The middle button's origin mark: a ring with a dot, and arrows towards where the view scrolls.
    ring = {(x, y) for x in range(8, 25) for y in range(8, 25) if (x - 16) ** 2 + (y - 16) ** 2 <= 30}
    c.body(ring)
    c.rect(15, 15, 16, 16, "X")

    def head(direction):
        if direction == "up":
            c.body(polygon([(15.5 - 4, 8), (15.5, 3), (16.5, 3), (20.5, 8)]))
        elif direction == "down":
            c.body(polygon([(11.5, 24), (20.5, 24), (16.5, 29), (15.5, 29)]))
        elif direction == "left":
            c.body(polygon([(8, 11.5), (8, 20.5), (3, 16.5), (3, 15.5)]))
        elif direction == "right":
            c.body(polygon([(24, 11.5), (24, 20.5), (29, 16.5), (29, 15.5)]))

    if row == 1 and col == 1:
        for d in (("up", "down") if static else ("up", "down", "left", "right")):
            head(d)
    else:
        if row == 0:
            head("up")
        if row == 2:
            head("down")
        if col == 0:
            head("left")
        if col == 2:
            head("right")
    c.hot = (16, 16)


def cell_arrow(c):
    # The small solid arrow of the cell-selection strip, pointing up and right.
    pts = polygon([(14, 2), (14, 12), (11, 9), (5, 15), (1, 11), (7, 5), (4, 2)])
    c.body(grow(pts))
    for p in pts:
        c.set(*p, "X")
    c.hot = (14, 2)


def column_arrow(c):
    # The short solid arrow of the column-selection strip, pointing down.
    pts = polygon([(5, 0), (10, 0), (10, 8), (14, 8), (7.5, 15), (1, 8), (5, 8)])
    c.body(grow(pts))
    for p in pts:
        c.set(*p, "X")
    c.hot = (7, 15)


def split(c, horizontal):
    # Two parallel bars with arrows out of them: a row height (horizontal bars) or a column width.
    pts = set()
    if horizontal:
        pts |= polygon([(3, 14), (29, 14), (29, 16), (3, 16)]) | polygon([(3, 17), (29, 17), (29, 19), (3, 19)])
        pts |= polygon([(15, 4), (17, 4), (17, 14), (15, 14)]) | polygon([(11, 8), (16, 2), (21, 8)])
        pts |= polygon([(15, 19), (17, 19), (17, 28), (15, 28)]) | polygon([(11, 25), (21, 25), (16, 31)])
    else:
        pts |= polygon([(14, 3), (16, 3), (16, 29), (14, 29)]) | polygon([(17, 3), (19, 3), (19, 29), (17, 29)])
        pts |= polygon([(4, 15), (14, 15), (14, 17), (4, 17)]) | polygon([(8, 11), (2, 16), (8, 21)])
        pts |= polygon([(19, 15), (28, 15), (28, 17), (19, 17)]) | polygon([(25, 11), (31, 16), (25, 21)])
    c.body(grow(pts))
    for p in pts:
        c.set(*p, "X")
    c.hot = (16, 16)


def white_space(c, hide):
    # Two arrows meeting at the page gap (hide) or leaving it (show), between two page edges.
    c.body(polygon([(2, 14), (30, 14), (30, 18), (2, 18)]))
    c.rect(3, 16, 29, 16, "X")
    if hide:
        c.body(polygon([(11, 6), (16, 12), (21, 6)]) | polygon([(14, 0), (18, 0), (18, 7), (14, 7)]))
        c.body(polygon([(11, 26), (16, 20), (21, 26)]) | polygon([(14, 25), (18, 25), (18, 32), (14, 32)]))
    else:
        c.body(polygon([(11, 7), (16, 1), (21, 7)]) | polygon([(14, 6), (18, 6), (18, 13), (14, 13)]))
        c.body(polygon([(11, 25), (16, 31), (21, 25)]) | polygon([(14, 19), (18, 19), (18, 26), (14, 26)]))
    c.hot = (16, 16)


def anchor(c):
    pts = {(x, y) for x in range(9, 16) for y in range(0, 7) if (x - 12) ** 2 + (y - 3) ** 2 <= 9}
    pts |= polygon([(11, 6), (14, 6), (14, 24), (11, 24)])
    pts |= polygon([(6, 9), (19, 9), (19, 11), (6, 11)])
    pts |= polygon([(2, 17), (5, 17), (12, 24), (12, 27), (9, 27)])
    pts |= polygon([(20, 17), (23, 17), (16, 27), (13, 27), (13, 24)])
    c.body(grow(pts))
    for p in pts:
        c.set(*p, "X")
    c.rect(12, 2, 13, 4, "o")
    c.hot = (12, 14)


def wrap_point(c, mark):
    # A cross-hair over the small square of a wrap-polygon vertex; a plus adds a vertex, a minus removes one.
    c.line(8, 0, 8, 16, "~")
    c.line(0, 8, 16, 8, "~")
    c.rect(6, 6, 10, 10, "X")
    c.rect(7, 7, 9, 9, "o")
    if mark == "add":
        plus_badge(c, 16, 16)
    elif mark == "delete":
        c.rect(16, 16, 22, 22, "o")
        c.rect(16, 16, 22, 16, "X")
        c.rect(16, 22, 22, 22, "X")
        c.rect(16, 16, 16, 22, "X")
        c.rect(22, 16, 22, 22, "X")
        c.rect(18, 19, 20, 19, "X")
    else:
        four_way(c, 22, 22, 6)
    c.hot = (8, 8)


def main():
    pictures = {}

    def cursor(name, draw, hot=(0, 0)):
        c = Cursor(hot)
        draw(c)
        pictures[name] = c

    cursor("DragText", lambda c: (arrow(c), text_box(c, 9, 21)))
    cursor("DupText", lambda c: (arrow(c), text_box(c, 9, 21), plus_badge(c, 21, 14)))
    cursor("DragRmv", lambda c: (arrow(c), text_box(c, 9, 21, False), cross_badge(c, 21, 14)))
    cursor("ItCar", lambda c: ibeam(c, True), (5, 9))
    cursor("SelLine", selection_line)
    cursor("SelBul", lambda c: (selection_line(c), c.rect(2, 2, 4, 4, "X")))
    for tool, badge in BADGES.items():
        cursor(tool + "NormCar", lambda c, b=badge: (ibeam(c), b(c)), (4, 9))
        cursor(tool + "ItCar", lambda c, b=badge: (ibeam(c, True), b(c)), (5, 9))
        cursor(tool + "NormArr", lambda c, b=badge: (arrow(c), b(c)))
        cursor(tool + "SelLine", lambda c, b=badge: (selection_line(c), b(c)))
        cursor(tool + "SelCell", lambda c, b=badge: (cell_arrow(c), b(c)))
        cursor(tool + "SelCol", lambda c, b=badge: (column_arrow(c), b(c)))
    cursor("Hand", lambda c: hand(c, False))
    cursor("Fist", lambda c: hand(c, True))
    cursor("MagnGlass", magnifier)
    cursor("FmtPick", lambda c: (arrow(c), c.body(polygon([(22, 16), (28, 22), (20, 30), (14, 24)])),
                                 c.body(polygon([(14, 24), (20, 30), (16, 31), (13, 28)]))))
    for row in range(3):
        for col in range(3):
            cursor("WhlScl%d%d" % (row, col), lambda c, r=row, k=col: wheel_origin(c, r, k))
    cursor("WhlScl11Stat", lambda c: wheel_origin(c, 1, 1, True))
    cursor("Footnote", lambda c: (arrow(c), c.body(polygon([(16, 14), (27, 14), (27, 25), (16, 25)])),
                                  c.rect(18, 17, 25, 17, "X"), c.rect(18, 20, 25, 20, "X"), c.rect(18, 22, 22, 22, "X"),
                                  c.rect(24, 10, 25, 12, "X")))
    cursor("HideWhiteSpace", lambda c: white_space(c, True))
    cursor("ShowWhiteSpace", lambda c: white_space(c, False))
    cursor("SelectTableCell", cell_arrow)
    cursor("SelectTableCol", column_arrow)
    cursor("HSplit", lambda c: split(c, True))
    cursor("VSplit", lambda c: split(c, False))
    cursor("MoveTable", lambda c: (four_way(c, 15, 15, 12), setattr(c, "hot", (16, 16))))
    cursor("SpotlightCaret", lambda c: (ibeam(c, False, 8), c.line(14, 2, 16, 0, "X"), c.line(15, 5, 18, 4, "X"),
                                        c.line(1, 2, -1, 0, "X")), (8, 9))
    cursor("SelectPic", lambda c: (arrow(c), four_way(c, 21, 21, 8)))
    cursor("MovePic", lambda c: (four_way(c, 15, 15, 12), c.rect(12, 12, 19, 19, "X"), c.rect(13, 13, 18, 18, "o"),
                                 setattr(c, "hot", (16, 16))))
    cursor("MoveAnchor", anchor)
    cursor("AddWrapPoint", lambda c: wrap_point(c, "add"))
    cursor("DelWrapPoint", lambda c: wrap_point(c, "delete"))
    cursor("MoveWrapPoint", lambda c: wrap_point(c, "move"))

    for name, c in sorted(pictures.items()):
        c.write(name)
    with open(os.path.join(HERE, "..", "Cursors.rc"), "w") as f:
        f.write("// The program's own mouse cursors (resources/cursors/make_cursors.py draws them), each named for\n"
                "// the window's cursor table.\n")
        for name in sorted(pictures):
            f.write('%s CURSOR "resources/cursors/%s.cur"\n' % (name.upper(), name))


if __name__ == "__main__":
    main()
