"""Drawing helpers shared by the scripts that generate the program's pictures."""
import math


def edge_distances(polygon, x, y):
    """Signed distance from (x, y) to each edge line; all positive means inside
    a clockwise convex polygon (y grows downward)."""
    result = []
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        result.append(((y - y0) * dx - (x - x0) * dy) / length)
    return result


def lerp_colour(start, end, t):
    """RGB colour a fraction t of the way from start to end."""
    return tuple(round(a + t * (b - a)) for a, b in zip(start, end))
