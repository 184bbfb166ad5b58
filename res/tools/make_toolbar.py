#!/usr/bin/env python3
"""Regenerate the toolbar bitmaps in res/: toolbar.bmp and toolbar_hot.bmp (the
five button pictures, 24 bpp, magenta where transparent) and toolbar_strip.bmp
(a 16-colour grey strip of the same size).

Each 24x24 picture is layered from shapes sampled at pixel centres, without
supersampling: every pixel is either opaque or exactly magenta, since the
toolbar keys transparency on that one colour. A shape's own boundary pixels
become its 1-px outline, so outlines stay crisp whatever the shape.
Standard library only, so it runs wherever python3 does.

Usage: make_toolbar.py [directory]   (default: res/, the parent of this script's folder)
"""
import os
import struct
import sys

from drawing import edge_distances, lerp_colour

CELL = 24
MAGENTA = (255, 0, 255)
OUTLINE = (36, 36, 36)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
STRIP_GREY = (192, 192, 192)
# Where the light comes from, relative to a shape: the top left, mostly from above.
LIGHT = (-1, -2)
NEIGHBOURS = ((1, 0), (-1, 0), (0, 1), (0, -1))

# The default Windows 16-colour palette; the strip uses its light grey.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

PAPER = ((255, 255, 255), (226, 232, 242))
PAPER_FOLD = ((250, 250, 250), (196, 202, 214))
FOLDER_BACK = ((236, 186, 60), (196, 132, 20))
FOLDER_FRONT = ((255, 244, 164), (252, 212, 84), (226, 160, 32))
ARROW_GREEN = ((150, 230, 110), (40, 160, 40), (16, 104, 24))
CROSS_RED = ((255, 120, 100), (224, 32, 24), (150, 0, 0))
DISK_BODY = ((96, 120, 196), (36, 52, 128))
DISK_LABEL = ((255, 255, 255), (222, 226, 236))
DISK_SHUTTER = ((236, 238, 242), (150, 156, 170))
RULING = (150, 176, 220)
HELP_BLUE = ((90, 150, 255), (16, 64, 200))
HELP_OUTLINE = (0, 24, 104)

QUESTION_MARK = [
    "..XXXX..",
    ".XXXXXX.",
    "XX....XX",
    "XX....XX",
    ".....XXX",
    "....XXX.",
    "...XXX..",
    "...XX...",
    "........",
    "........",
    "........",
    "...XX...",
    "...XX...",
]


# ---- shapes: sets of (x, y) pixels of one cell ----------------------------

def pixels_where(inside):
    return frozenset((x, y) for y in range(CELL) for x in range(CELL)
                     if inside(x + 0.5, y + 0.5))


def polygon(*corners):
    """Pixels whose centre lies in a clockwise convex polygon; pixel i covers [i, i+1)."""
    corners = list(corners)
    return pixels_where(lambda x, y: min(edge_distances(corners, x, y)) > -1e-9)


def rect(left, top, right, bottom):
    """Pixels from (left, top) to (right, bottom), both included."""
    return frozenset((x, y) for y in range(top, bottom + 1) for x in range(left, right + 1))


def bar(start, end, half_width):
    """A straight bar of the given half width along the segment start-end."""
    (x0, y0), (x1, y1) = start, end
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    nx, ny = (y0 - y1) / length * half_width, (x1 - x0) / length * half_width
    return polygon((x0 - nx, y0 - ny), (x1 - nx, y1 - ny), (x1 + nx, y1 + ny), (x0 + nx, y0 + ny))


def from_art(art, left, top):
    return frozenset((left + x, top + y) for y, row in enumerate(art)
                     for x, ch in enumerate(row) if ch != ".")


def grow(shape):
    """The shape with a 1-px rim around it, rounded at the corners."""
    return shape | {(x + dx, y + dy) for x, y in shape for dx, dy in NEIGHBOURS}


def boundary(shape):
    return {(x, y) for x, y in shape
            if any((x + dx, y + dy) not in shape for dx, dy in NEIGHBOURS)}


# ---- fills: colour of a shape's pixel -------------------------------------

def gradient(start, end, colours):
    """Colours spread evenly from point start to point end, held beyond them."""
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    spans = len(colours) - 1

    def fill(x, y):
        t = ((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / (dx * dx + dy * dy)
        t = min(max(t, 0.0), 1.0) * spans
        i = min(int(t), spans - 1)
        return lerp_colour(colours[i], colours[i + 1], t - i)
    return fill


def flat(colour):
    return lambda x, y: colour


# ---- painting -------------------------------------------------------------

def light_facing(x, y, edge):
    """Positive where the pixel lies just inside an edge that faces the light."""
    nx = sum(dx for dx, dy in NEIGHBOURS if (x + dx, y + dy) in edge)
    ny = sum(dy for dx, dy in NEIGHBOURS if (x + dx, y + dy) in edge)
    return nx * LIGHT[0] + ny * LIGHT[1]


def bevelled(colour, facing, bevel):
    if facing > 0:
        return lerp_colour(colour, WHITE, bevel)
    if facing < 0:
        return lerp_colour(colour, BLACK, bevel / 2)
    return colour


def paint(cell, shape, fill, outline=OUTLINE, bevel=0.5):
    """Paint a shape over the cell: its boundary in the outline colour, the rest
    filled, lightened just inside edges that face the light and darkened opposite."""
    edge = boundary(shape)
    for x, y in shape:
        if (x, y) in edge:
            cell[y][x] = outline
        else:
            cell[y][x] = bevelled(fill(x, y), light_facing(x, y, edge), bevel)


# ---- the pictures, in button order ----------------------------------------

def draw_paper(cell, shape):
    paint(cell, shape, gradient((4, 2), (20, 22), PAPER), bevel=0.3)


def draw_new_list(cell):
    draw_paper(cell, polygon((4, 2), (14, 2), (20, 8), (20, 22), (4, 22)))
    paint(cell, polygon((14, 2), (20, 8), (14, 8)), gradient((14, 8), (18, 4), PAPER_FOLD))


def draw_add_files(cell):
    back = rect(2, 5, 8, 8) | rect(2, 7, 17, 20)
    paint(cell, back, gradient((0, 5), (0, 20), FOLDER_BACK))
    front = polygon((6, 11), (22, 11), (18, 21), (2, 21))
    paint(cell, front, gradient((0, 11), (0, 21), FOLDER_FRONT))
    arrow = rect(15, 1, 19, 6) | polygon((12, 6), (23, 6), (17.5, 11.5))
    paint(cell, arrow, gradient((14, 1), (20, 12), ARROW_GREEN))


def draw_remove(cell):
    # Clipped square so the arms end flat instead of in single-pixel points.
    cross = (bar((3, 3), (21, 21), 2.6) | bar((21, 3), (3, 21), 2.6)) & rect(3, 3, 20, 20)
    paint(cell, cross, gradient((3, 3), (21, 21), CROSS_RED))


def draw_save_file(cell):
    paint(cell, polygon((2, 2), (20, 2), (22, 4), (22, 22), (2, 22)),
          gradient((2, 2), (22, 22), DISK_BODY))
    paint(cell, rect(5, 2, 18, 11), gradient((5, 2), (18, 11), DISK_LABEL))
    for y in (5, 7, 9):
        cell[y][7:17] = [RULING] * 10
    paint(cell, rect(7, 14, 17, 21), gradient((7, 14), (17, 21), DISK_SHUTTER))
    paint(cell, rect(13, 16, 15, 19), flat(OUTLINE))


def draw_about(cell):
    draw_paper(cell, rect(4, 2, 19, 21))
    paint(cell, grow(from_art(QUESTION_MARK, 8, 6)), gradient((7, 5), (16, 19), HELP_BLUE),
          outline=HELP_OUTLINE, bevel=0.3)


PICTURES = [draw_new_list, draw_add_files, draw_remove, draw_save_file, draw_about]


def render(draw):
    cell = [[MAGENTA] * CELL for _ in range(CELL)]
    draw(cell)
    return cell


def side_by_side(cells):
    return [[pixel for cell in cells for pixel in cell[y]] for y in range(CELL)]


# ---- BMP container --------------------------------------------------------

def bmp(width, height, bits, palette, rows):
    """Bottom-up BI_RGB bitmap from already packed rows, each padded to 32 bits."""
    data = b"".join(row + bytes(-len(row) % 4) for row in reversed(rows))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data),
                       0, 0, len(palette), 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + info + colours + data


def bmp_24(pixels):
    rows = [b"".join(bytes((b, g, r)) for r, g, b in row) for row in pixels]
    return bmp(len(pixels[0]), len(pixels), 24, [], rows)


def bmp_4(pixels, palette):
    def packed(row):
        indices = [palette.index(colour) for colour in row] + [0] * (len(row) % 2)
        return bytes(hi << 4 | lo for hi, lo in zip(indices[::2], indices[1::2]))
    return bmp(len(pixels[0]), len(pixels), 4, palette, [packed(row) for row in pixels])


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    target = sys.argv[1] if len(sys.argv) > 1 else default
    pictures = bmp_24(side_by_side([render(draw) for draw in PICTURES]))
    strip = bmp_4([[STRIP_GREY] * (CELL * len(PICTURES))] * CELL, PALETTE_16)
    for name, data in (("toolbar.bmp", pictures), ("toolbar_hot.bmp", pictures),
                       ("toolbar_strip.bmp", strip)):
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
