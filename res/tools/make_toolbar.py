#!/usr/bin/env python3
"""Regenerate the toolbar bitmaps in res/: the five button pictures side by side,
24 bpp with magenta where transparent, drawn at each display scale the program
supports:

    toolbar.bmp     toolbar_hot.bmp       24 px a picture (100 %)
    toolbar_32.bmp  toolbar_hot_32.bmp    32 px (125-133 %)
    toolbar_36.bmp  toolbar_hot_36.bmp    36 px (150 %)
    toolbar_48.bmp  toolbar_hot_48.bmp    48 px (200 %)

plus toolbar_strip.bmp, a 16-colour grey strip the size of the 24-px pictures.

The pictures are designed on a 24-px grid. For each size the geometry is scaled
to the cell and then sampled at pixel centres, without supersampling: every pixel
is either opaque or exactly magenta, since the toolbar keys transparency on that
one colour. A shape's own boundary pixels become its 1-px outline, so outlines
stay crisp at every size instead of blurring as a stretched bitmap's would.
Standard library only, so it runs wherever python3 does.

Usage: make_toolbar.py [directory]   (default: res/, the parent of this script's folder)
"""
import os
import struct
import sys

from drawing import edge_distances, lerp_colour

DESIGN = 24
SIZES = (24, 32, 36, 48)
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


# ---- the cell: shapes are sets of (x, y) pixels of it ---------------------

class Cell:
    """One picture of size x size pixels. Shapes are given on the design grid,
    where pixel i covers [i, i+1), and scaled to the cell before sampling."""

    def __init__(self, size):
        self.size = size
        self.scale = size / DESIGN
        self.pixels = [[MAGENTA] * size for _ in range(size)]

    def centre(self, x, y):
        """The design-grid point at the centre of pixel (x, y)."""
        return (x + 0.5) / self.scale, (y + 0.5) / self.scale

    def pixels_where(self, inside):
        return frozenset((x, y) for y in range(self.size) for x in range(self.size)
                         if inside(*self.centre(x, y)))

    def polygon(self, *corners):
        """Pixels whose centre lies in a clockwise convex polygon."""
        corners = list(corners)
        return self.pixels_where(lambda x, y: min(edge_distances(corners, x, y)) > -1e-9)

    def rect(self, left, top, right, bottom):
        """Design pixels from (left, top) to (right, bottom), both included."""
        return self.pixels_where(lambda x, y: left <= x < right + 1 and top <= y < bottom + 1)

    def bar(self, start, end, half_width):
        """A straight bar of the given half width along the segment start-end."""
        (x0, y0), (x1, y1) = start, end
        length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        nx, ny = (y0 - y1) / length * half_width, (x1 - x0) / length * half_width
        return self.polygon((x0 - nx, y0 - ny), (x1 - nx, y1 - ny),
                            (x1 + nx, y1 + ny), (x0 + nx, y0 + ny))

    def hairline(self, left, right, y):
        """A 1-px line through the middle of design row y, whatever the scale."""
        half = 0.5 / self.scale
        return self.pixels_where(lambda px, py: left <= px < right + 1
                                 and y + 0.5 - half <= py < y + 0.5 + half)

    def rimmed_art(self, art, left, top):
        """The art's marked design pixels with a rim one design pixel wide, rounded
        at the corners; the rim is what becomes the outline at 24 px."""
        marked = [(left + x + 0.5, top + y + 0.5) for y, row in enumerate(art)
                  for x, ch in enumerate(row) if ch != "."]

        def near(x, y):
            return any(max(abs(x - mx) - 0.5, 0) + max(abs(y - my) - 0.5, 0) < 1
                       for mx, my in marked)
        return self.pixels_where(near)

    def colour(self, shape, colour):
        for x, y in shape:
            self.pixels[y][x] = colour

    def paint(self, shape, fill, outline=OUTLINE, bevel=0.5):
        """Paint a shape: its boundary in the outline colour, the rest filled,
        lightened just inside edges that face the light and darkened opposite."""
        edge = boundary(shape)
        for x, y in shape:
            if (x, y) in edge:
                self.pixels[y][x] = outline
            else:
                colour = fill(*self.centre(x, y))
                self.pixels[y][x] = bevelled(colour, light_facing(x, y, edge), bevel)


def boundary(shape):
    return {(x, y) for x, y in shape
            if any((x + dx, y + dy) not in shape for dx, dy in NEIGHBOURS)}


# ---- fills: colour at a design-grid point ---------------------------------

def gradient(start, end, colours):
    """Colours spread evenly from point start to point end, held beyond them."""
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    spans = len(colours) - 1

    def fill(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)
        t = min(max(t, 0.0), 1.0) * spans
        i = min(int(t), spans - 1)
        return lerp_colour(colours[i], colours[i + 1], t - i)
    return fill


def flat(colour):
    return lambda x, y: colour


# ---- shading --------------------------------------------------------------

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


# ---- the pictures, in button order ----------------------------------------

def draw_paper(cell, shape):
    cell.paint(shape, gradient((4, 2), (20, 22), PAPER), bevel=0.3)


def draw_new_list(cell):
    draw_paper(cell, cell.polygon((4, 2), (14, 2), (20, 8), (20, 22), (4, 22)))
    cell.paint(cell.polygon((14, 2), (20, 8), (14, 8)), gradient((14, 8), (18, 4), PAPER_FOLD))


def draw_add_files(cell):
    back = cell.rect(2, 5, 8, 8) | cell.rect(2, 7, 17, 20)
    cell.paint(back, gradient((0, 5), (0, 20), FOLDER_BACK))
    front = cell.polygon((6, 11), (22, 11), (18, 21), (2, 21))
    cell.paint(front, gradient((0, 11), (0, 21), FOLDER_FRONT))
    arrow = cell.rect(15, 1, 19, 6) | cell.polygon((12, 6), (23, 6), (17.5, 11.5))
    cell.paint(arrow, gradient((14, 1), (20, 12), ARROW_GREEN))


def draw_remove(cell):
    # Clipped square so the arms end flat instead of in single-pixel points.
    arms = cell.bar((3, 3), (21, 21), 2.6) | cell.bar((21, 3), (3, 21), 2.6)
    cell.paint(arms & cell.rect(3, 3, 20, 20), gradient((3, 3), (21, 21), CROSS_RED))


def draw_save_file(cell):
    cell.paint(cell.polygon((2, 2), (20, 2), (22, 4), (22, 22), (2, 22)),
               gradient((2, 2), (22, 22), DISK_BODY))
    cell.paint(cell.rect(5, 2, 18, 11), gradient((5, 2), (18, 11), DISK_LABEL))
    for y in (5, 7, 9):
        cell.colour(cell.hairline(7, 16, y), RULING)
    cell.paint(cell.rect(7, 14, 17, 21), gradient((7, 14), (17, 21), DISK_SHUTTER))
    cell.paint(cell.rect(13, 16, 15, 19), flat(OUTLINE))


def draw_about(cell):
    draw_paper(cell, cell.rect(4, 2, 19, 21))
    cell.paint(cell.rimmed_art(QUESTION_MARK, 8, 6), gradient((7, 5), (16, 19), HELP_BLUE),
               outline=HELP_OUTLINE, bevel=0.3)


PICTURES = [draw_new_list, draw_add_files, draw_remove, draw_save_file, draw_about]


def render(draw, size):
    cell = Cell(size)
    draw(cell)
    return cell.pixels


def side_by_side(cells):
    return [[pixel for cell in cells for pixel in cell[y]] for y in range(len(cells[0]))]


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


def outputs():
    """(file name, contents) of every bitmap the toolbar uses."""
    for size in SIZES:
        suffix = "" if size == DESIGN else f"_{size}"
        pictures = bmp_24(side_by_side([render(draw, size) for draw in PICTURES]))
        yield f"toolbar{suffix}.bmp", pictures
        yield f"toolbar_hot{suffix}.bmp", pictures
    strip = [[STRIP_GREY] * (DESIGN * len(PICTURES))] * DESIGN
    yield "toolbar_strip.bmp", bmp_4(strip, PALETTE_16)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    target = sys.argv[1] if len(sys.argv) > 1 else default
    for name, data in outputs():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
