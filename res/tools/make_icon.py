#!/usr/bin/env python3
"""Regenerate res/corvella.ico: a beamed music note on a gold luggage tag, in
the sizes Windows picks from at the common display scales: 16, 20, 24, 32, 40,
48, 64 and 256 pixels.

The artwork is designed at 32x32. Every size from 20 up is rendered from those
shapes laid out for its own size, with supersampling: the tag's corners and
border width and the stems' left edges are snapped to whole pixels, so straight
edges stay sharp, and thin lines are kept at least a pixel wide so they do not fade out when
small. The 16x16 image is hand-placed pixel art, because the shapes turn to
mush at that size. The 256x256 image is stored as PNG, the others as 32 bpp
DIBs. Standard library only, so it runs wherever python3 does.

Usage: make_icon.py [output.ico]   (default: ../corvella.ico next to this script)
"""
import math
import os
import struct
import sys
import zlib

from drawing import edge_distances, lerp_colour

DESIGN = 32
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# Windows takes entries this large as PNG; smaller ones stay DIBs for older readers.
PNG_FROM = 256

TRANSPARENT = (0, 0, 0, 0)
NAVY = (24, 44, 104, 255)
BROWN = (122, 66, 16, 255)
GOLD_TOP = (255, 222, 120)
GOLD_BOTTOM = (240, 160, 44)

# Tag outline in 32x32 pixel space (pixel i covers [i, i+1)), clockwise.
TAG_CORNERS = [(1.0, 16.0), (12.0, 5.0), (29.0, 5.0), (31.0, 7.0),
               (31.0, 25.0), (29.0, 27.0), (12.0, 27.0)]
TAG_BORDER = 1.25
HOLE_CENTRE = (7.5, 16.0)
HOLE_RADIUS = 1.6
HOLE_RING = 1.3

HEAD_RADII = (3.3, 2.3)
HEAD_TILT = math.radians(-22)
HEAD_CENTRES = [(14.6, 22.2), (24.6, 20.2)]
STEM_WIDTH = 1.6
# Tucked slightly inside the head's right edge so the joint has no notch.
STEM_TUCK = 0.3
BEAM_THICKNESS = 3.2
BEAM_TOPS = (8.2, 6.2)   # beam top edge y at the left and right stem
SUPERSAMPLE = 8

# 16x16 pixel art. G is the tag's gold, shaded by row like the rendered sizes;
# the other letters are in PALETTE_16.
ART_16 = [
    "................",
    "......BBBBBBBBB.",
    ".....BGGGGGGGGGB",
    "....BGGGGGGGNNNB",
    "...BGGGGGNNNNNNB",
    "..BGGGGGGNNNGGNB",
    ".BGGGGGGGNGGGGNB",
    "BGGBBGGGGNGGGGNB",
    "BGGBBGGGGNGGGGNB",
    ".BGGGGGGGNGGNNNB",
    "..BGGGGNNNGNNNNB",
    "...BGGNNNNGNNNGB",
    "....BGNNNGGGGGGB",
    ".....BGGGGGGGGGB",
    "......BBBBBBBBB.",
    "................",
]
PALETTE_16 = {
    ".": TRANSPARENT,
    "B": BROWN,
    "N": NAVY,
}


def gold_at(y):
    """Gold of the tag at design-grid height y."""
    t = min(max((y - 5) / 22, 0), 1)
    return lerp_colour(GOLD_TOP, GOLD_BOTTOM, t) + (255,)


# ---- geometry -------------------------------------------------------------

class Artwork:
    """The shapes laid out for one icon size, in that size's pixel space."""

    def __init__(self, size):
        scale = size / DESIGN
        self.scale = scale
        self.corners = [(round(x * scale), round(y * scale)) for x, y in TAG_CORNERS]
        # Whole pixels keep the border sharp; the design's fraction softens its inner edge.
        fraction = TAG_BORDER % 1
        self.border = max(round(TAG_BORDER * scale - fraction), 1) + fraction
        self.hole_centre = (HOLE_CENTRE[0] * scale, HOLE_CENTRE[1] * scale)
        self.hole_radius = HOLE_RADIUS * scale
        self.hole_ring = max(HOLE_RING * scale, 1)
        self.head_radii = (HEAD_RADII[0] * scale, HEAD_RADII[1] * scale)
        self.stem_width = max(STEM_WIDTH * scale, 1)
        self.heads, self.stem_lefts = [], []
        for cx, cy in HEAD_CENTRES:
            left = (cx + HEAD_RADII[0] - STEM_TUCK) * scale - self.stem_width
            # The head moves with its snapped stem so they stay joined.
            shift = round(left) - left
            self.heads.append((cx * scale + shift, cy * scale))
            self.stem_lefts.append(round(left))
        self.beam_span = (self.stem_lefts[0], self.stem_lefts[-1] + self.stem_width)
        self.beam_tops = (BEAM_TOPS[0] * scale, BEAM_TOPS[1] * scale)
        self.beam_thickness = BEAM_THICKNESS * scale

    def inside_head(self, centre, x, y):
        c, s = math.cos(HEAD_TILT), math.sin(HEAD_TILT)
        u = (x - centre[0]) * c + (y - centre[1]) * s
        v = -(x - centre[0]) * s + (y - centre[1]) * c
        return (u / self.head_radii[0]) ** 2 + (v / self.head_radii[1]) ** 2 <= 1

    def beam_top(self, x):
        left, right = self.beam_span
        t = (x - left) / (right - left)
        return self.beam_tops[0] + t * (self.beam_tops[1] - self.beam_tops[0])

    def inside_note(self, x, y):
        if any(self.inside_head(centre, x, y) for centre in self.heads):
            return True
        for left, (_, bottom) in zip(self.stem_lefts, self.heads):
            if left <= x < left + self.stem_width and self.beam_top(x) <= y <= bottom:
                return True
        left, right = self.beam_span
        return left <= x < right and self.beam_top(x) <= y < self.beam_top(x) + self.beam_thickness

    def colour_at(self, x, y):
        """Colour of the artwork at a continuous point."""
        depth = min(edge_distances(self.corners, x, y))
        hole = math.hypot(x - self.hole_centre[0], y - self.hole_centre[1])
        if depth <= 0 or hole < self.hole_radius:
            return TRANSPARENT
        if depth < self.border or hole < self.hole_radius + self.hole_ring:
            return BROWN
        if self.inside_note(x, y):
            return NAVY
        return gold_at(y / self.scale)


# ---- rasterising ----------------------------------------------------------

def average_samples(samples):
    """Alpha-weighted average so transparent samples do not darken edges."""
    alpha = sum(s[3] for s in samples)
    if alpha == 0:
        return TRANSPARENT
    rgb = tuple(round(sum(s[i] * s[3] for s in samples) / alpha) for i in range(3))
    return rgb + (round(alpha / len(samples)),)


def render(size):
    artwork = Artwork(size)
    step = 1 / SUPERSAMPLE
    offsets = [(i + 0.5) * step for i in range(SUPERSAMPLE)]
    return [[average_samples([artwork.colour_at(px + dx, py + dy)
                              for dy in offsets for dx in offsets])
             for px in range(size)]
            for py in range(size)]


def render_16():
    return [[gold_at(2 * y + 1) if ch == "G" else PALETTE_16[ch] for ch in row]
            for y, row in enumerate(ART_16)]


def image(size):
    return render_16() if size == 16 else render(size)


# ---- ICO container --------------------------------------------------------

def and_mask(pixels):
    """1 bpp mask, bottom-up, rows padded to 32 bits; set bits are transparent."""
    size = len(pixels)
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def dib(pixels):
    """32 bpp BGRA DIB with the doubled height that icons require."""
    size = len(pixels)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    mask = and_mask(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(pixels):
    """8-bit RGBA PNG, top-down, every row unfiltered."""
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def ico(images):
    blobs = [png(pixels) if len(pixels) >= PNG_FROM else dib(pixels) for pixels in images]
    offset = 6 + 16 * len(blobs)
    directory = struct.pack("<HHH", 0, 1, len(blobs))
    for pixels, blob in zip(images, blobs):
        size = len(pixels)
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32,
                                 len(blob), offset)
        offset += len(blob)
    return directory + b"".join(blobs)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corvella.ico")
    target = sys.argv[1] if len(sys.argv) > 1 else default
    with open(target, "wb") as f:
        f.write(ico([image(size) for size in SIZES]))


if __name__ == "__main__":
    main()
