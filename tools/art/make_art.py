#!/usr/bin/env python3
"""Draws all of SELVARIN's art as SVG files into assets/sprites/.

Run from anywhere:  python3 tools/art/make_art.py

Every image is written as <name>_<frame>.svg with width, height and viewBox
equal to its size in assets/manifest.txt, which also says how many frames it
has.  The app's icon goes to assets/icons/selvarin.svg.  The app rasterises them
with SDL_image (nanosvg), so the drawing sticks to what nanosvg understands:
plain shapes and paths, fills and strokes, opacity, linear and radial
gradients and transforms.  No text, filters, masks, clip paths or <use>.
Where a shape must be cut (an iris behind an eyelid, a shine inside a
button) the cut is computed here and written out as a plain polygon.
"""

import colorsys
import math
import os
import random
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "sprites")
ICON_DIR = os.path.join(ROOT, "assets", "icons")
MANIFEST = os.path.join(ROOT, "assets", "manifest.txt")

# --------------------------------------------------------------------------
# Palette
# --------------------------------------------------------------------------

CREAM = "#FFF7E8"
MIST = "#F3F7FB"
TEAL = "#0F766E"
OCEAN = "#1F6F8B"
CORAL = "#C2410C"
BERRY = "#BE185D"
VIOLET = "#6D28D9"
FOREST = "#166534"
SLATE = "#334155"
AMBER = "#FDE68A"
AMBER_EDGE = "#D97706"
WHITE = "#FFFFFF"
INK = "#1E293B"  # faces and outlines of the characters

# Light faces of the answer elements (black text is drawn on them).
TEAL_FACE = "#E6F4F1"
CORAL_FACE = "#FDE7DC"
VIOLET_FACE = "#EDE7FB"

# The four temperaments.
MEL_BLUE, MEL_DARK = "#4A86BF", "#1D4E7E"
SAN_YELLOW, SAN_ORANGE = "#F9B934", "#EA6A12"
KOL_RED, KOL_DARK = "#D33A2C", "#861C14"
PLE_GREEN, PLE_DARK, PLE_LIGHT = "#45A872", "#166534", "#CDEFD9"

# The ad banner covers the bottom of every screen: backgrounds stay plain there.
AD_STRIP = 110
SCREEN_W, SCREEN_H = 1920, 1080
# A background reaches this far past each edge of the screen, so that on a display wider than
# 16:9 (20:9, 21:9, with the banner's strip taken off too) or narrower (4:3) the bars beside the
# app carry the same picture on, without a seam. The screen keeps its coordinates.
WIDE_X, WIDE_Y = 480, 270
DECOR_FLOOR = SCREEN_H - AD_STRIP - 6


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def tint(c, t):
    return mix(c, WHITE, t)


def shade(c, t):
    return mix(c, "#000000", t)


def pastel(c, t, boost=1.4):
    """Light tint with its colour kept fresh (plain tints of deep colours turn grey)."""
    r, g, b = (v / 255 for v in _rgb(tint(c, t)))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    r, g, b = colorsys.hls_to_rgb(h, l, min(1.0, s * boost))
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


# --------------------------------------------------------------------------
# SVG writing
# --------------------------------------------------------------------------

def num(v):
    """Compact number for attributes and path data."""
    v = round(float(v), 2)
    if v == int(v):
        return str(int(v))
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    """One SVG document: a list of defs (gradients) and body elements."""

    def __init__(self, w, h, origin=(0, 0)):
        self.w, self.h = w, h
        self.origin = origin  # the user-space point at the picture's top left
        self.defs = []
        self.body = []
        self._next_id = 0

    def _id(self):
        self._next_id += 1
        return "g%d" % self._next_id

    # Opacities of 1 are what SVG assumes: left out, they weigh nothing (a phone fetches these).
    DEFAULT_ONE = ("opacity", "fill-opacity", "stroke-opacity")

    def el(self, tag, **attrs):
        parts = []
        for key, value in attrs.items():
            if value is None:
                continue
            key = key.rstrip("_").replace("_", "-")
            if key in self.DEFAULT_ONE and isinstance(value, (int, float)) and num(value) == "1":
                continue
            if isinstance(value, (int, float)):
                value = num(value)
            parts.append('%s="%s"' % (key, value))
        self.body.append("<%s %s/>" % (tag, " ".join(parts)))

    def open(self, transform=None, opacity=None):
        """Start a group; close it with close()."""
        attrs = ""
        if transform:
            attrs += ' transform="%s"' % transform
        if opacity is not None:
            attrs += ' opacity="%s"' % num(opacity)
        self.body.append("<g%s>" % attrs)

    def close(self):
        self.body.append("</g>")

    def _stops(self, stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            alpha = stop[2] if len(stop) > 2 else 1
            opacity = "" if num(alpha) == "1" else ' stop-opacity="%s"' % num(alpha)
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(offset), colour, opacity))
        return "".join(out)

    def linear(self, stops, x1, y1, x2, y2):
        """Linear gradient in user space; returns the fill value."""
        gid = self._id()
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
            'x2="%s" y2="%s">%s</linearGradient>'
            % (gid, num(x1), num(y1), num(x2), num(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx, cy, r):
        """Radial gradient in user space; returns the fill value."""
        gid = self._id()
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" '
            'r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (gid, num(cx), num(cy), num(r), num(cx), num(cy), self._stops(stops)))
        return "url(#%s)" % gid

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="%s %s %d %d">' % (self.w, self.h, num(self.origin[0]), num(self.origin[1]),
                                           self.w, self.h))
        defs = "<defs>%s</defs>" % "\n".join(self.defs) if self.defs else ""
        return "\n".join([head, defs] + self.body + ["</svg>\n"])


def steps_d(points):
    """Path data through a list of points: the first one, then each step to the next (relative
    line-tos, whose numbers are short). The steps are taken between the coordinates as num()
    rounds them, in whole hundredths, so the path ends exactly where absolute ones would."""
    cents = [(round(round(float(x), 2) * 100), round(round(float(y), 2) * 100)) for x, y in points]
    out = "M%s %s" % (num(cents[0][0] / 100), num(cents[0][1] / 100))
    if len(cents) == 1:
        return out
    out += "l"
    first = True
    for (a, b), (c, d) in zip(cents, cents[1:]):
        for v in (num((c - a) / 100), num((d - b) / 100)):
            out += v if first or v.startswith("-") else " " + v
            first = False
    return out


def poly_d(points):
    """Closed path through a list of points."""
    if not points:
        return ""
    return steps_d(points) + "Z"


def line_d(points):
    return steps_d(points)


def smooth_d(points):
    """Smooth closed path through points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    out = ["M%s %s" % (num(points[0][0]), num(points[0][1]))]
    for i in range(n):
        p0, p1, p2, p3 = (points[(i + k) % n] for k in (-1, 0, 1, 2))
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C%s %s %s %s %s %s" % tuple(num(v) for v in (*c1, *c2, *p2)))
    return "".join(out) + "Z"


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%s"
            "A%s %s 0 0 1 %s %sZ" % tuple(num(v) for v in (
                x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


# --------------------------------------------------------------------------
# Geometry: sampled outlines and cutting them
# --------------------------------------------------------------------------

def ellipse_pts(cx, cy, rx, ry, n=96, rot=0.0):
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def circle_pts(cx, cy, r, n=96):
    return ellipse_pts(cx, cy, r, r, n)


def sector_pts(cx, cy, r, a0, a1, n=40):
    """Pie slice from angle a0 to a1 (degrees, clockwise on screen)."""
    out = [(cx, cy)]
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rrect_pts(x, y, w, h, r, n=12):
    r = min(r, w / 2, h / 2)
    out = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
               (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, start in corners:
        for i in range(n + 1):
            a = math.radians(start + 90 * i / n)
            out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def quad_pts(p0, c, p1, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        out.append(((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * c[0] + t * t * p1[0],
                    (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * c[1] + t * t * p1[1]))
    return out


def _area(poly):
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] -
               poly[(i + 1) % len(poly)][0] * poly[i][1] for i in range(len(poly))) / 2


def clip_convex(subject, clip):
    """Part of polygon `subject` inside the convex polygon `clip`."""
    sign = 1 if _area(clip) > 0 else -1
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]

        def inside(p):
            return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

        def cross_point(p, q):
            dx1, dy1 = q[0] - p[0], q[1] - p[1]
            dx2, dy2 = b[0] - a[0], b[1] - a[1]
            den = dx1 * dy2 - dy1 * dx2
            t = ((a[0] - p[0]) * dy2 - (a[1] - p[1]) * dx2) / den
            return (p[0] + t * dx1, p[1] + t * dy1)

        src, out = out, []
        if not src:
            break
        prev = src[-1]
        for cur in src:
            if inside(cur):
                if not inside(prev):
                    out.append(cross_point(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross_point(prev, cur))
            prev = cur
    return out if len(out) >= 3 and abs(_area(out)) > 0.5 else []


def span_of(poly):
    """Vertical extent function of a convex polygon: x -> (top, bottom) or None."""
    xs = [p[0] for p in poly]
    lo, hi = min(xs), max(xs)

    def span(x):
        if x < lo or x > hi:
            return None
        ys = []
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if (x0 <= x <= x1) or (x1 <= x <= x0):
                if x1 == x0:
                    ys += [y0, y1]
                else:
                    ys.append(y0 + (y1 - y0) * (x - x0) / (x1 - x0))
        return (min(ys), max(ys)) if ys else None

    return span


def slab_region(spans, x0, x1, step=1.5):
    """Polygons of the region where all `spans` overlap.

    Each span maps x to (top, bottom) or None.  Regions that every vertical
    line crosses once (circles, eye openings, slices) combine exactly this way,
    which is how an iris is cut by the eyelids without a clip path.
    """
    def at(x):
        top, bottom = -1e9, 1e9
        for s in spans:
            v = s(x)
            if v is None:
                return None
            top, bottom = max(top, v[0]), min(bottom, v[1])
        return (top, bottom) if bottom - top > 1e-3 else None

    def edge(a, b):
        # a is inside and b outside (or the other way round): find the border.
        ina = at(a) is not None
        for _ in range(18):
            m = (a + b) / 2
            if (at(m) is not None) == ina:
                a = m
            else:
                b = m
        return a if ina else b

    count = max(2, int(math.ceil((x1 - x0) / step)))
    xs = [x0 + (x1 - x0) * i / count for i in range(count + 1)]
    runs, run, prev_x, prev_in = [], [], None, False
    for x in xs:
        v = at(x)
        if v is not None and not prev_in and prev_x is not None:
            ex = edge(x, prev_x)
            ev = at(ex)
            if ev:
                run.append((ex, ev))
        if v is None and prev_in:
            ex = edge(prev_x, x)
            ev = at(ex)
            if ev:
                run.append((ex, ev))
            runs.append(run)
            run = []
        if v is not None:
            run.append((x, v))
        prev_x, prev_in = x, v is not None
    if run:
        runs.append(run)
    polys = []
    for run in runs:
        if len(run) < 2:
            continue
        poly = [(x, v[0]) for x, v in run] + [(x, v[1]) for x, v in reversed(run)]
        polys.append(poly)
    return polys


def lid_shape(u, fullness=0.0):
    """Height profile of a lid across the eye: 1 in the middle, 0 at the corners.

    fullness 0 gives a parabola (a pointed almond); higher values round the
    middle out while the corners stay pointed.
    """
    return (1 - u * u) * (1 + fullness * u * u)


def lens_spans(cx, cy, half_w, lift_top, lift_bottom, fullness=0.0):
    """Opening between two lids that meet at the corners (cx -/+ half_w, cy).

    In the middle the upper lid is at cy + lift_top and the lower one at
    cy + lift_bottom (negative = upwards).
    """
    def span(x):
        u = (x - cx) / half_w
        if abs(u) > 1:
            return None
        k = lid_shape(u, fullness)
        return (cy + lift_top * k, cy + lift_bottom * k)
    return span


def lid_pts(cx, cy, half_w, lift, fullness=0.0, n=64):
    """Points along one lid, from the left corner to the right one."""
    out = []
    for i in range(n + 1):
        u = -1 + 2 * i / n
        out.append((cx + u * half_w, cy + lift * lid_shape(u, fullness)))
    return out


def lens_d(cx, cy, half_w, lift_top, lift_bottom, fullness=0.0):
    """Outline of the opening between two lids."""
    top = lid_pts(cx, cy, half_w, lift_top, fullness)
    bottom = lid_pts(cx, cy, half_w, lift_bottom, fullness)
    return poly_d(top + list(reversed(bottom))[1:-1])


def through_lids(svg, lens, x0, x1, shape, step=1.5, **style):
    """Draw the part of a convex shape (points) that shows between the lids."""
    for poly in slab_region([lens, span_of(shape)], x0, x1, step):
        svg.el("path", d=poly_d(poly), **style)


def star_pts(cx, cy, r_out, r_in, points=4, rot=-90):
    out = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def ease_out(t):
    t = min(max(t, 0.0), 1.0)
    return 1 - (1 - t) ** 3


def ease_out_back(t, s=1.6):
    t = min(max(t, 0.0), 1.0) - 1
    return t * t * ((s + 1) * t + s) + 1


# --------------------------------------------------------------------------
# Shared pieces
# --------------------------------------------------------------------------

def draw_button(svg, x, y, w, h, colour, radius=None, drop=8):
    """Saturated rounded button: soft shadow, a darker lip, flat face, top highlight.

    (x, y, w, h) is the face; the lip and the shadow hang `drop` units below it.
    """
    r = h / 3 if radius is None else radius
    dark = shade(colour, 0.5)
    # Soft shadow: two offset layers, the wider one fainter.
    svg.el("path", d=rrect_d(x - 1, y + drop + 2, w + 2, h, r + 1), fill=dark, fill_opacity=0.12)
    svg.el("path", d=rrect_d(x + 1, y + drop, w - 2, h, r), fill=dark, fill_opacity=0.22)
    svg.el("path", d=rrect_d(x, y + drop * 0.45, w, h, r), fill=shade(colour, 0.28))
    face = svg.linear([(0, tint(colour, 0.08)), (1, colour)], 0, y, 0, y + h)
    svg.el("path", d=rrect_d(x, y, w, h, r), fill=face)
    # Slight highlight: a soft pale strip near the top edge.
    inset = r * 0.55
    hl = svg.linear([(0, WHITE, 0.26), (1, WHITE, 0.04)], 0, y + h * 0.07, 0, y + h * 0.3)
    svg.el("path", d=rrect_d(x + inset, y + h * 0.07, w - 2 * inset, h * 0.22, h * 0.11), fill=hl)


def draw_panel(svg, x, y, w, h, face, edge, radius=None, drop=6, edge_width=4):
    """Light answer panel: quiet face for black text, coloured edge, soft shadow."""
    r = h * 0.32 if radius is None else radius
    svg.el("path", d=rrect_d(x, y + drop, w, h, r), fill=shade(edge, 0.2), fill_opacity=0.22)
    fill = svg.linear([(0, tint(face, 0.55)), (0.5, face), (1, mix(face, edge, 0.06))],
                      0, y, 0, y + h)
    half = edge_width / 2
    svg.el("path", d=rrect_d(x + half, y + half, w - edge_width, h - edge_width, r - half),
           fill=fill, stroke=edge, stroke_width=edge_width)
    # Thin inner light line just inside the edge, like a pressed-in bevel.
    svg.el("path", d=rrect_d(x + edge_width + 2, y + edge_width + 2, w - 2 * edge_width - 4,
                             h - 2 * edge_width - 4, r - edge_width - 2),
           fill="none", stroke=WHITE, stroke_width=2, stroke_opacity=0.7)


def shine_band(x_centre, y0, y1, width, slant):
    """Slanted parallelogram used for sweeping shines."""
    return [(x_centre - width / 2 + slant, y0), (x_centre + width / 2 + slant, y0),
            (x_centre + width / 2 - slant, y1), (x_centre - width / 2 - slant, y1)]


def blob(svg, cx, cy, r, colour, seed, opacity=1.0, wobble=0.14, lobes=7, squash=1.0):
    """Soft organic blob; asserted to stay clear of the ad strip."""
    rnd = random.Random(seed)
    phase = rnd.random() * math.pi * 2
    pts = []
    for i in range(lobes):
        a = phase + 2 * math.pi * i / lobes
        rr = r * (1 + wobble * (rnd.random() * 2 - 1))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * squash))
    assert max(p[1] for p in pts) + r * wobble * squash < DECOR_FLOOR, "decoration over the ad strip"
    svg.el("path", d=smooth_d(pts), fill=colour, fill_opacity=opacity)


def dots(svg, x, y, cols, rows, gap, r, colour, opacity=1.0, fade=True):
    """Small grid of dots that fades out along the diagonal."""
    assert y + (rows - 1) * gap + r < DECOR_FLOOR
    for j in range(rows):
        for i in range(cols):
            a = opacity
            if fade:
                a = opacity * (1 - 0.75 * (i + j) / max(1, cols + rows - 2))
            svg.el("circle", cx=x + i * gap, cy=y + j * gap, r=r, fill=colour, fill_opacity=a)


def ring(svg, cx, cy, r, width, colour, opacity=1.0):
    assert cy + r + width < DECOR_FLOOR
    svg.el("circle", cx=cx, cy=cy, r=r, fill="none", stroke=colour, stroke_width=width,
           stroke_opacity=opacity)


def wave(svg, y, amp, length, phase, colour):
    """Band from the top edge (and the margin above it) down to a gentle wave line around
    height y, across the margins on both sides."""
    pts = [(-WIDE_X, -WIDE_Y)]
    steps = 72
    for i in range(steps + 1):
        x = -WIDE_X + (SCREEN_W + 2 * WIDE_X) * i / steps
        pts.append((x, y + amp * math.sin(2 * math.pi * x / length + phase)))
    pts.append((SCREEN_W + WIDE_X, -WIDE_Y))
    svg.el("path", d=poly_d(pts), fill=colour)


def sparkle(svg, cx, cy, r, colour, opacity=1.0):
    svg.el("path", d=poly_d(star_pts(cx, cy, r, r * 0.32)), fill=colour, fill_opacity=opacity)


def stroke(svg, d, colour, width, opacity=1.0):
    svg.el("path", d=d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
           stroke_linejoin="round", stroke_opacity=opacity)


# --------------------------------------------------------------------------
# Backgrounds (1920 x 1080)
# --------------------------------------------------------------------------

def bg_svg():
    """A background's picture: the screen with its margins all round (WIDE_X, WIDE_Y)."""
    return Svg(SCREEN_W + 2 * WIDE_X, SCREEN_H + 2 * WIDE_Y, (-WIDE_X, -WIDE_Y))


def bg_base(svg, top, bottom):
    """Flat quiet base: a very gentle vertical fade, constant over the ad strip."""
    fill = svg.linear([(0, top), (1, bottom)], 0, 0, 0, DECOR_FLOOR)
    svg.el("rect", x=-WIDE_X, y=-WIDE_Y, width=SCREEN_W + 2 * WIDE_X, height=SCREEN_H + 2 * WIDE_Y,
           fill=fill)


def top_waves(svg, colour, phase=0.0):
    """Three soft wave layers along the top edge: the family colour of a screen."""
    wave(svg, 92, 12, 960, phase + 0.4, pastel(colour, 0.9))
    wave(svg, 66, 14, 760, phase + 2.1, pastel(colour, 0.83))
    wave(svg, 38, 10, 580, phase + 4.0, pastel(colour, 0.75))


def corner_cluster(svg, side, y, colour, seed, size=1.0, accent=None, extras=True, out=0):
    """Layered blobs bleeding off the left ('l') or right ('r') edge at height y.

    High clusters drift down into the screen and low ones up; the extras are a
    ring, a few dots and a sparkle on the inner side. `out` moves the whole cluster that far
    outwards, into the margin, where the screen's content reaches close to its edge.
    """
    accent = accent or colour
    s = 1 if side == "l" else -1           # towards the middle, horizontally
    x = -out if side == "l" else SCREEN_W + out
    big = 230 * size
    high = y < 400
    v = 1 if high else -1                  # towards the middle, vertically
    squash = 1.0 if high else 0.82
    if not high:
        # Low clusters are lifted so nothing reaches the ad strip.
        y = min(y, DECOR_FLOOR - 8 - big * 1.3 * squash)
    blob(svg, x - s * 40 * size, y, big, pastel(colour, 0.87), seed, squash=squash)
    blob(svg, x + s * big * 0.62, y + v * big * 0.52 * squash, big * 0.36,
         pastel(accent, 0.83), seed + 100, opacity=0.9)
    if not extras:
        return
    ring(svg, x + s * big * 0.45, y + v * big * 1.1, 18 * size + 4, 6, pastel(accent, 0.62), 0.8)
    dots_x = x + s * big * 0.98 - (4 * 26 if s < 0 else 0)
    dots(svg, dots_x, y + big * (0.35 if high else -0.55), 5, 3, 26, 5, pastel(colour, 0.5), 0.75)
    sparkle(svg, x + s * big * 1.1, y + big * (0.95 if high else -0.2), 15,
            pastel(accent, 0.5), 0.85)


def bg_splash():
    svg = bg_svg()
    bg_base(svg, CREAM, mix(CREAM, MIST, 0.5))
    glow = svg.radial([(0, WHITE, 0.95), (0.6, WHITE, 0.55), (1, WHITE, 0)], 960, 520, 600)
    svg.el("rect", x=360, y=0, width=1200, height=DECOR_FLOOR - 4, fill=glow)
    corner_cluster(svg, "l", 0, TEAL, 1, 1.25, VIOLET)
    corner_cluster(svg, "r", 0, CORAL, 2, 1.2, BERRY)
    corner_cluster(svg, "l", 800, VIOLET, 3, 0.8, OCEAN)
    corner_cluster(svg, "r", 800, OCEAN, 4, 0.8, TEAL)
    return svg


def bg_menu():
    svg = bg_svg()
    bg_base(svg, MIST, mix(MIST, CREAM, 0.6))
    top_waves(svg, OCEAN)
    corner_cluster(svg, "l", 380, TEAL, 11, 0.85, VIOLET)
    corner_cluster(svg, "r", 420, CORAL, 12, 0.85, BERRY, extras=False)  # clear of the menu text
    corner_cluster(svg, "l", 830, VIOLET, 13, 0.6, extras=False)
    corner_cluster(svg, "r", 830, FOREST, 14, 0.6, extras=False)
    return svg


def split_circle(svg, cx, cy, r, colour, flip):
    ring(svg, cx, cy, r, 4, colour, 0.9)
    half = sector_pts(cx, cy, r, 90 + 180 * flip, 270 + 180 * flip, 24)[1:]
    svg.el("path", d=poly_d(half), fill=colour, fill_opacity=0.9)


def bg_mbti():
    """Teal family: four split circles on the side for the four letter pairs."""
    svg = bg_svg()
    bg_base(svg, MIST, mix(MIST, TEAL_FACE, 0.7))
    top_waves(svg, TEAL, 1.0)
    corner_cluster(svg, "l", 400, TEAL, 21, 0.85, OCEAN)
    corner_cluster(svg, "r", 360, TEAL, 22, 0.75, OCEAN, extras=False, out=120)
    corner_cluster(svg, "l", 850, OCEAN, 23, 0.55, extras=False)
    corner_cluster(svg, "r", 850, TEAL, 24, 0.55, extras=False, out=120)
    for i in range(4):
        split_circle(svg, 1860, 560 + i * 58, 18, pastel(TEAL, 0.5), i % 2)
    # Right of the result's bar panel, in the margin a wide display shows.
    dots(svg, 1990, 150, 6, 3, 26, 5, pastel(TEAL, 0.5), 0.8)
    return svg


def bg_temperament():
    """Coral family, with the four temperament colours as a small bead quartet."""
    svg = bg_svg()
    bg_base(svg, CREAM, mix(CREAM, CORAL_FACE, 0.55))
    top_waves(svg, CORAL, 2.0)
    corner_cluster(svg, "l", 380, CORAL, 31, 0.85, BERRY)
    # Out of the way of the result's character, which stands right, above the Detail button.
    corner_cluster(svg, "r", 420, CORAL, 32, 0.75, BERRY, extras=False, out=170)
    corner_cluster(svg, "l", 850, BERRY, 33, 0.55, extras=False)
    corner_cluster(svg, "r", 850, CORAL, 34, 0.55, extras=False, out=130)
    # Beside the result's character (right, above the Detail button), in the margin.
    for i, c in enumerate((MEL_BLUE, SAN_YELLOW, KOL_RED, PLE_GREEN)):
        svg.el("circle", cx=1990 + (i % 2) * 44, cy=640 + (i // 2) * 44, r=16,
               fill=pastel(c, 0.4), fill_opacity=0.9)
    dots(svg, 1640, 150, 6, 3, 26, 5, pastel(CORAL, 0.5), 0.8)
    return svg


def crescent(svg, cx, cy, r, colour, opacity=1.0, bite=(0.42, -0.28, 0.82)):
    """Moon: a disc with a smaller offset disc taken away (computed, no masks)."""
    icx, icy, ir = cx + r * bite[0], cy + r * bite[1], r * bite[2]
    n = 180
    outer = [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
             for i in range(n)]
    inner = [(icx + ir * math.cos(2 * math.pi * i / n), icy + ir * math.sin(2 * math.pi * i / n))
             for i in range(n)]

    def arc(points, keep):
        flags = [keep(p) for p in points]
        start = next(i for i in range(n) if flags[i] and not flags[i - 1])
        out = []
        for k in range(n):
            i = (start + k) % n
            if not flags[i]:
                break
            out.append(points[i])
        return out

    rim = arc(outer, lambda p: math.hypot(p[0] - icx, p[1] - icy) > ir)
    cut = arc(inner, lambda p: math.hypot(p[0] - cx, p[1] - cy) < r)
    svg.el("path", d=poly_d(rim + list(reversed(cut))), fill=colour, fill_opacity=opacity)


def cloud(svg, x, y, scale, colour):
    for (dx, dy, r) in ((-95, 18, 52), (-30, -14, 72), (55, 4, 58), (115, 26, 40)):
        svg.el("circle", cx=x + dx * scale, cy=y + dy * scale, r=r * scale, fill=colour)
    svg.el("rect", x=x - 140 * scale, y=y + 14 * scale, width=290 * scale, height=52 * scale,
           rx=26 * scale, fill=colour)


def bg_kokology():
    """Violet family: a dreamy night-sky corner with moon, stars and clouds."""
    svg = bg_svg()
    bg_base(svg, mix(MIST, VIOLET_FACE, 0.5), mix(MIST, VIOLET_FACE, 0.85))
    top_waves(svg, VIOLET, 1.5)
    # The night sky keeps to the top right corner and the margin beyond it: the reading's lines
    # reach from x 135 to 1785, from y 155 down.
    blob(svg, 2080, 120, 300, pastel(VIOLET, 0.86), 41)
    blob(svg, 1560, -20, 110, pastel(VIOLET, 0.8), 42, opacity=0.9)
    crescent(svg, 1900, 200, 60, pastel(VIOLET, 0.55))
    for (x, y, r) in ((1960, 330, 14), (2050, 420, 10), (1880, 470, 16), (1990, 260, 8),
                      (1930, 128, 9)):
        sparkle(svg, x, y, r, pastel(VIOLET, 0.45), 0.9)
    # The clouds drift in the left margin, clear of the reading's lines.
    cloud(svg, -190, 330, 1.1, pastel(VIOLET, 0.86))
    cloud(svg, -50, 190, 0.55, pastel(VIOLET, 0.9))
    corner_cluster(svg, "l", 820, VIOLET, 43, 0.65, BERRY, extras=False)
    corner_cluster(svg, "r", 840, BERRY, 44, 0.55, VIOLET, extras=False)
    dots(svg, 40, 520, 3, 5, 26, 5, pastel(VIOLET, 0.55), 0.7)
    sparkle(svg, 60, 720, 12, pastel(VIOLET, 0.5), 0.8)
    sparkle(svg, 1890, 760, 11, pastel(VIOLET, 0.5), 0.8)
    return svg


def corner_arcs(svg, cx, cy, r, colour):
    for i in range(3):
        ring(svg, cx, cy, r + i * 24, 3, colour, 0.65 - i * 0.18)


def bg_pages():
    """Type descriptions: long text everywhere, so only the very corners are touched."""
    svg = bg_svg()
    bg_base(svg, CREAM, mix(CREAM, WHITE, 0.45))
    blob(svg, -30, -40, 190, pastel(FOREST, 0.88), 51)
    blob(svg, 170, -80, 110, pastel(TEAL, 0.84), 52, opacity=0.85)
    corner_arcs(svg, -60, -60, 200, pastel(FOREST, 0.75))
    blob(svg, 1960, 30, 170, pastel(TEAL, 0.88), 53)
    blob(svg, 1790, -50, 80, pastel(FOREST, 0.84), 54, opacity=0.85)
    blob(svg, 1970, 880, 90, pastel(FOREST, 0.9), 55, squash=0.7)
    blob(svg, -40, 880, 90, pastel(TEAL, 0.9), 56, squash=0.7)
    dots(svg, 1800, 200, 4, 2, 24, 4, pastel(TEAL, 0.55), 0.6)
    return svg


def bg_info():
    """Information pages: very quiet mist, ocean touches in the corners."""
    svg = bg_svg()
    bg_base(svg, MIST, mix(MIST, WHITE, 0.45))
    blob(svg, 1950, -30, 200, pastel(OCEAN, 0.88), 61)
    blob(svg, 1740, -70, 110, pastel(TEAL, 0.86), 62, opacity=0.85)
    corner_arcs(svg, SCREEN_W, 0, 250, pastel(OCEAN, 0.75))
    blob(svg, -40, -20, 140, pastel(OCEAN, 0.9), 63)
    blob(svg, -40, 880, 90, pastel(OCEAN, 0.9), 64, squash=0.7)
    blob(svg, 1960, 880, 80, pastel(TEAL, 0.9), 65, squash=0.7)
    dots(svg, 110, 190, 2, 4, 24, 4, pastel(OCEAN, 0.55), 0.6)
    return svg


def bg_browser():
    """Type and temperament browsers: berry and forest, a touch livelier."""
    svg = bg_svg()
    bg_base(svg, CREAM, mix(CREAM, MIST, 0.6))
    wave(svg, 92, 12, 960, 0.8, pastel(FOREST, 0.9))
    wave(svg, 66, 14, 760, 2.4, pastel(BERRY, 0.86))
    wave(svg, 38, 10, 580, 4.4, pastel(FOREST, 0.8))
    # Out of the way of the temperament browser's characters on the left.
    corner_cluster(svg, "l", 400, BERRY, 71, 0.8, FOREST, out=170)
    corner_cluster(svg, "r", 380, FOREST, 72, 0.8, BERRY, extras=False)
    corner_cluster(svg, "l", 850, FOREST, 73, 0.55, extras=False)
    corner_cluster(svg, "r", 850, BERRY, 74, 0.55, extras=False)
    # Sixteen tiny tiles for the sixteen types.
    for i in range(16):
        x, y = 1770 + (i % 4) * 26, 620 + (i // 4) * 26
        svg.el("rect", x=x, y=y, width=16, height=16, rx=5,
               fill=pastel(FOREST if (i + i // 4) % 2 else BERRY, 0.55), fill_opacity=0.85)
    return svg


# --------------------------------------------------------------------------
# Splash animation (800 x 800, 40 frames)
# --------------------------------------------------------------------------

# Strokes of the word, letter by letter: (width, path data in a 90-unit tall cell).
LETTERS = {
    "S": (56, "M53 15C46 4 37 0 28 0C13 0 4 9 4 22C4 36 16 40 28 44C42 48 54 54 54 68"
              "C54 82 43 90 28 90C18 90 8 86 2 75"),
    "E": (50, "M50 0H0V90H50M0 45H42"),
    "L": (46, "M0 0V90H46"),
    "V": (62, "M0 0L31 90L62 0"),
    "A": (62, "M0 90L31 0L62 90M12 60H50"),
    "R": (54, "M0 90V0H28C44 0 54 10 54 23C54 36 44 46 28 46H0M26 46L54 90"),
    "I": (0, "M0 0V90"),
    "N": (60, "M0 90V0L60 90V0"),
}
WORD = "SELVARIN"
LETTER_GAP = 34
WORD_TOP = 545
LOGO_EYE_Y = 325
LETTER_STROKE = 17
LOGO_COLOURS = (TEAL, CORAL, VIOLET)


def lid_curve(cx, cy, half_w, lift, xa, xb):
    """The part of a lid (a parabola through both corners) between xa and xb, as the end point
    and control point of one quadratic curve: exact, and a few bytes."""
    def y(x):
        u = (x - cx) / half_w
        return cy + lift * (1 - u * u)

    slope = -2 * lift * (xa - cx) / (half_w * half_w)
    xc = (xa + xb) / 2
    return (xa, y(xa)), (xc, y(xa) + slope * (xc - xa)), (xb, y(xb))


def lids_d(cx, cy, half_w, top, low, xa, xb):
    """The opening between two lids from xa to xb, closed by straight edges at both ends."""
    (ax, ay), (tx, ty), (bx, by) = lid_curve(cx, cy, half_w, top, xa, xb)
    (_, ly), (lx, lcy), (_, ry) = lid_curve(cx, cy, half_w, low, xa, xb)
    return "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % tuple(num(v) for v in (
        ax, ay, tx, ty, bx, by, bx, ry, lx, lcy, ax, ly))


def draw_logo_eye(svg, openness, spin, rays, cx=400, cy=LOGO_EYE_Y, disc=WHITE):
    """The eye of the logo; openness 0 (shut, a soft curve) .. 1 (wide open).

    Drawn from exact curves: the iris whole, then the part of its square that lies outside the
    lids covered in the colour of the disc behind the eye (`disc`, which must be solid there).
    This keeps each of the splash's frames a few kilobytes."""
    half_w = 250
    low = 72                            # lower lid, fixed
    top = low + (-96 - low) * openness  # upper lid lifts
    iris_c = (cx, cy - 12)
    x0, x1 = cx - half_w, cx + half_w
    if top < low - 0.5:
        svg.el("path", d=lids_d(cx, cy, half_w, top, low, x0, x1), fill=WHITE)
        # Iris: three slices (one per test) in a dark rim, around a dark pupil.
        svg.el("circle", cx=iris_c[0], cy=iris_c[1], r=100, fill=INK)
        for k, colour in enumerate(LOGO_COLOURS):
            a0 = math.radians(-90 + spin + 120 * k)
            a1 = a0 + math.radians(120)
            grad = svg.radial([(0, tint(colour, 0.35)), (0.7, colour), (1, shade(colour, 0.15))],
                              iris_c[0], iris_c[1], 92)
            p0 = (iris_c[0] + 92 * math.cos(a0), iris_c[1] + 92 * math.sin(a0))
            p1 = (iris_c[0] + 92 * math.cos(a1), iris_c[1] + 92 * math.sin(a1))
            svg.el("path", d="M%s %sL%s %sA92 92 0 0 1 %s %sZ" % tuple(num(v) for v in (
                iris_c[0], iris_c[1], p0[0], p0[1], p1[0], p1[1])), fill=grad)
        svg.el("circle", cx=iris_c[0], cy=iris_c[1], r=40, fill=INK)
        for (dx, dy, r, a) in ((-30, -32, 17, 0.95), (30, 30, 8, 0.8)):
            svg.el("circle", cx=iris_c[0] + dx, cy=iris_c[1] + dy, r=r, fill=WHITE, fill_opacity=a)
        # What of the iris's square lies outside the lids goes under the disc's colour again.
        xa, xb = iris_c[0] - 104, iris_c[0] + 104
        ya, yb = iris_c[1] - 104, iris_c[1] + 104
        square = "M%s %sH%sV%sH%sZ" % tuple(num(v) for v in (xa, ya, xb, yb, xa))
        svg.el("path", d=square + lids_d(cx, cy, half_w, top, low, xa, xb), fill=disc,
               fill_rule="evenodd")
        # Soft shade under the upper lid.
        svg.el("path", d=lids_d(cx, cy, half_w, top, top + 26 * openness, x0, x1), fill=SLATE,
               fill_opacity=0.08)
    # Rays above the eye, in the three colours.
    if rays > 0:
        for i, a in enumerate((-150, -120, -90, -60, -30)):
            rad = math.radians(a)
            r0, r1 = 150, 150 + 42 * ease_out_back(rays)
            colour = (CORAL, VIOLET, TEAL, VIOLET, CORAL)[i]
            svg.el("line", x1=cx + r0 * math.cos(rad), y1=cy - 20 + r0 * math.sin(rad),
                   x2=cx + r1 * math.cos(rad), y2=cy - 20 + r1 * math.sin(rad),
                   stroke=colour, stroke_width=16, stroke_linecap="round",
                   stroke_opacity=min(1.0, rays * 1.5))
    svg.el("path", d=lids_d(cx, cy, half_w, top, low, x0, x1), fill="none", stroke=INK,
           stroke_width=16, stroke_linejoin="round")
    # Corners get a small round cap so the shut eye reads as a friendly curve.
    for sx in (-1, 1):
        svg.el("circle", cx=cx + sx * half_w, cy=cy, r=8, fill=INK)


def word_layout():
    widths = [LETTERS[ch][0] for ch in WORD]
    total = sum(widths) + LETTER_GAP * (len(WORD) - 1)
    x = 400 - total / 2
    out = []
    for ch, w in zip(WORD, widths):
        out.append((ch, x, w))
        x += w + LETTER_GAP
    return out, total


def draw_word(svg, frame):
    layout, total = word_layout()
    for i, (ch, x, w) in enumerate(layout):
        t = (frame - (15 + i * 1.6)) / 5.0
        if t <= 0:
            continue
        s = 0.55 + 0.45 * ease_out_back(t, 2.2)
        lift = 26 * (1 - ease_out(t))
        mid_x, mid_y = x + w / 2, WORD_TOP + 45
        svg.open("translate(%s %s) scale(%s) translate(%s %s)" % (
            num(mid_x), num(mid_y + lift), num(s), num(x - mid_x), num(WORD_TOP - mid_y)))
        svg.el("path", d=LETTERS[ch][1], fill="none", stroke=INK,
               stroke_width=LETTER_STROKE, stroke_linecap="round", stroke_linejoin="round",
               stroke_opacity=min(1.0, t * 1.8))
        svg.close()
    # Underline in the three test colours, growing out from the middle.
    t = (frame - 29) / 5.0
    if t > 0:
        grow = ease_out(t)
        seg = total / 3
        y = WORD_TOP + 90 + 46
        left = 400 - total / 2
        for k, colour in enumerate(LOGO_COLOURS):
            centre = left + seg * (k + 0.5)
            half = (seg / 2 - 12) * grow
            if half < 1:
                continue
            svg.el("line", x1=centre - half, y1=y, x2=centre + half, y2=y, stroke=colour,
                   stroke_width=12, stroke_linecap="round")


# The splash's animation is timed in 40 steps and drawn as a motion of 30 pictures spread evenly
# over them. The manifest says how many frames the splash shows (each for two of the app's
# frames): fewer than 30 take every second (third, ...) picture of that motion, counted back
# from its last, so the splash is shorter but moves the same way and ends on the finished logo.
SPLASH_STEPS = 40
SPLASH_MOTION = 30


def splash_frames():
    return manifest_sprites()["spr_splash"][0]


def splash_step(frame):
    frames = splash_frames()
    every = max(1, SPLASH_MOTION // frames)
    picture = max(0, SPLASH_MOTION - 1 - (frames - 1 - frame) * every)
    return picture * (SPLASH_STEPS - 1) / (SPLASH_MOTION - 1)


def splash_frame(frame):
    svg = Svg(800, 800)
    # Steps 0-3: the shut eye fades in; 4-14: it opens while the iris turns;
    # 12-17: rays; 15-33: letters and underline; 34-39: the finished logo.
    appear = ease_out((frame + 1) / 4.0)
    openness = ease_out_back((frame - 4) / 10.0, 1.3)
    spin = -140 * (1 - ease_out((frame - 4) / 12.0))
    rays = ease_out((frame - 12) / 5.0)
    # A soft disc behind the eye grows in with it.
    # Solid around the iris (the eye covers its overflow in this white), soft at the edge.
    halo = svg.radial([(0, WHITE, 1), (0.6, WHITE, 1), (1, WHITE, 0)], 400, LOGO_EYE_Y, 330)
    svg.el("circle", cx=400, cy=LOGO_EYE_Y, r=330 * (0.6 + 0.4 * appear), fill=halo,
           fill_opacity=appear)
    svg.open("translate(400 %d) scale(%s) translate(-400 -%d)" % (
        LOGO_EYE_Y, num(0.8 + 0.2 * appear), LOGO_EYE_Y), opacity=appear if appear < 1 else None)
    draw_logo_eye(svg, max(0.0, openness), spin, rays)
    svg.close()
    draw_word(svg, frame)
    return svg


# --------------------------------------------------------------------------
# Menu and navigation buttons
# --------------------------------------------------------------------------

def plain_button(w, h, colour):
    svg = Svg(w, h)
    drop = max(5, round(h * 0.06))
    draw_button(svg, 4, 3, w - 8, h - drop - 6, colour, drop=drop)
    return svg


def share_button():
    """Berry button with the share sign on its left; the app draws "Bagikan" beside it."""
    svg = plain_button(240, 90, BERRY)
    cy = 39
    nodes = [(36, cy), (64, cy - 16), (64, cy + 16)]
    for a, b in ((0, 1), (0, 2)):
        stroke(svg, line_d([nodes[a], nodes[b]]), WHITE, 4.5)
    for (x, y) in nodes:
        svg.el("circle", cx=x, cy=y, r=8.5, fill=WHITE)
    return svg


def explain_button():
    """A round ocean button with a white "i": what the numbers of a result mean."""
    svg = Svg(84, 84)
    cx, cy, r = 42, 39, 36
    svg.el("circle", cx=cx, cy=cy + 4, r=r, fill=shade(OCEAN, 0.5), fill_opacity=0.25)
    svg.el("circle", cx=cx, cy=cy + 2, r=r, fill=shade(OCEAN, 0.28))
    face = svg.linear([(0, tint(OCEAN, 0.1)), (1, OCEAN)], 0, cy - r, 0, cy + r)
    svg.el("circle", cx=cx, cy=cy, r=r, fill=face)
    svg.el("circle", cx=cx, cy=cy - 15, r=5.5, fill=WHITE)
    svg.el("path", d=rrect_d(cx - 5, cy - 5, 10, 28, 5), fill=WHITE)
    return svg


def neighbour_chip():
    """A light pill with an ocean edge; the app writes the type next door on it."""
    svg = Svg(340, 64)
    x, y, w, h = 3, 3, 334, 54
    svg.el("path", d=rrect_d(x, y + 4, w, h, h / 2), fill=shade(OCEAN, 0.3), fill_opacity=0.16)
    svg.el("path", d=rrect_d(x + 1.5, y + 1.5, w - 3, h - 3, h / 2 - 1.5), fill=tint(OCEAN, 0.9),
           stroke=OCEAN, stroke_width=3)
    return svg


CARD_W, CARD_H = 1080, 1350


def card_background(colour, face, seed):
    """A result card: the family colour in a band with the app's name, a quiet base, and a
    light panel for the result between the band and the line along the bottom."""
    svg = Svg(CARD_W, CARD_H)
    base = svg.linear([(0, mix(WHITE, face, 0.6)), (1, face)], 0, 0, 0, CARD_H)
    svg.el("rect", x=0, y=0, width=CARD_W, height=CARD_H, fill=base)
    band = svg.linear([(0, tint(colour, 0.12)), (1, colour)], 0, 0, 0, 330)
    pts = [(0, 0)]
    for i in range(49):
        x = CARD_W * i / 48
        pts.append((x, 300 + 16 * math.sin(2 * math.pi * x / 720 + 0.6)))
    pts.append((CARD_W, 0))
    svg.el("path", d=poly_d(pts), fill=band)
    # Soft shapes in the band's corners and along the bottom.
    rnd = random.Random(seed)
    for (cx, cy, r, a) in ((60, 40, 120, 0.16), (1010, 250, 150, 0.12), (980, 30, 70, 0.18)):
        svg.el("circle", cx=cx, cy=cy, r=r * (0.95 + 0.1 * rnd.random()), fill=WHITE, fill_opacity=a)
    for (x, y, r) in ((150, 60, 14), (930, 150, 18), (860, 60, 9), (200, 230, 10)):
        sparkle(svg, x, y, r, WHITE, 0.55)
    svg.el("circle", cx=-30, cy=1330, r=150, fill=pastel(colour, 0.86))
    svg.el("circle", cx=1110, cy=1300, r=120, fill=pastel(colour, 0.82))
    # The panel: a soft shadow, then a white face with a thin edge of the family colour.
    x, y, w, h, r = 60, 290, 960, 920, 44
    svg.el("path", d=rrect_d(x + 2, y + 12, w - 4, h, r), fill=shade(colour, 0.4), fill_opacity=0.14)
    svg.el("path", d=rrect_d(x, y, w, h, r), fill=WHITE, stroke=pastel(colour, 0.7), stroke_width=3)
    return svg


def arrow_frame(frame, direction):
    """Round button with a white arrow; it breathes and the arrow nudges ahead."""
    svg = Svg(130, 130)
    phase = 2 * math.pi * frame / 8
    pulse = 0.5 - 0.5 * math.cos(phase)          # 0 .. 1 .. 0
    cx, cy = 65, 61
    r = 50 * (1 + 0.035 * pulse)
    # Breathing halo ring.
    svg.el("circle", cx=cx, cy=cy + 2, r=r + 4 + 6 * pulse, fill="none", stroke=tint(OCEAN, 0.5),
           stroke_width=4, stroke_opacity=0.45 * (1 - pulse) + 0.1)
    # Same build as the buttons: shadow, darker lip, flat face, small highlight.
    dark = shade(OCEAN, 0.5)
    svg.el("circle", cx=cx, cy=cy + 8, r=r + 1, fill=dark, fill_opacity=0.14)
    svg.el("circle", cx=cx, cy=cy + 6, r=r, fill=dark, fill_opacity=0.22)
    svg.el("circle", cx=cx, cy=cy + 3.5, r=r, fill=shade(OCEAN, 0.28))
    face = svg.linear([(0, tint(OCEAN, 0.1)), (1, OCEAN)], 0, cy - r, 0, cy + r)
    svg.el("circle", cx=cx, cy=cy, r=r, fill=face)
    hl = svg.linear([(0, WHITE, 0.28), (1, WHITE, 0.04)], 0, cy - r * 0.86, 0, cy - r * 0.45)
    svg.el("ellipse", cx=cx, cy=cy - r * 0.66, rx=r * 0.52, ry=r * 0.2, fill=hl)
    nudge = 5 * math.sin(phase) * direction
    ax = cx + nudge
    pts = [(ax - 22 * direction, cy), (ax + 20 * direction, cy)]
    head = [(ax + 2 * direction, cy - 20), (ax + 22 * direction, cy), (ax + 2 * direction, cy + 20)]
    for off, colour, a in ((3, shade(OCEAN, 0.4), 0.35), (0, WHITE, 1)):
        svg.el("path", d=line_d([(x, y + off) for x, y in pts]) + line_d([(x, y + off) for x, y in head]),
               fill="none", stroke=colour, stroke_opacity=a, stroke_width=13,
               stroke_linecap="round", stroke_linejoin="round")
    return svg


def detail_label_frame(frame):
    """Pale amber pill for the black word DETAIL; a light shimmer passes over it."""
    svg = Svg(320, 110)
    x, y, w, h = 6, 6, 308, 88
    r = h / 2
    svg.el("path", d=rrect_d(x, y + 7, w, h, r), fill=shade(AMBER_EDGE, 0.3), fill_opacity=0.25)
    face = svg.linear([(0, tint(AMBER, 0.5)), (0.45, AMBER), (1, mix(AMBER, AMBER_EDGE, 0.15))],
                      0, y, 0, y + h)
    svg.el("path", d=rrect_d(x + 2, y + 2, w - 4, h - 4, r - 2), fill=face, stroke=AMBER_EDGE,
           stroke_width=4)
    pill = rrect_pts(x + 5, y + 5, w - 10, h - 10, r - 5)
    # Shimmer: a slanted light band that crosses the pill once per loop.
    centre = -40 + (w + 100) * frame / 7.0
    for width, a in ((46, 0.45), (16, 0.55)):
        band = clip_convex(shine_band(centre, y - 10, y + h + 10, width, 22), pill)
        if band:
            svg.el("path", d=poly_d(band), fill=WHITE, fill_opacity=a)
    svg.el("path", d=rrect_d(x + 26, y + 9, w - 52, 16, 8), fill=WHITE, fill_opacity=0.4)
    # Two tiny twinkles at the ends, taking turns.
    tw = 0.5 + 0.5 * math.cos(2 * math.pi * frame / 8)
    sparkle(svg, 40, y + h / 2, 7 + 5 * tw, AMBER_EDGE, 0.55 + 0.4 * tw)
    sparkle(svg, 280, y + h / 2, 7 + 5 * (1 - tw), AMBER_EDGE, 0.55 + 0.4 * (1 - tw))
    return svg


def detail_button_frame(frame):
    """Details: an open book with an arrow on an ocean button; shine and nudge."""
    svg = Svg(260, 120)
    x, y, w, h = 4, 3, 252, 104
    draw_button(svg, x, y, w, h, OCEAN, drop=8)
    face = rrect_pts(x + 2, y + 2, w - 4, h - 4, h / 3 - 2)
    centre = -60 + (w + 140) * frame / 7.0
    band = clip_convex(shine_band(centre, y - 10, y + h + 10, 40, 26), face)
    if band:
        svg.el("path", d=poly_d(band), fill=WHITE, fill_opacity=0.18)
    # Open book.
    bx, by = 100, 60
    lift = 2 * math.sin(2 * math.pi * frame / 8)
    cover = [(bx - 58, by - 22), (bx, by - 12), (bx + 58, by - 22), (bx + 58, by + 30),
             (bx, by + 40), (bx - 58, by + 30)]
    svg.el("path", d=poly_d([(px, py + 4) for px, py in cover]), fill=shade(OCEAN, 0.45),
           fill_opacity=0.45)
    svg.el("path", d=poly_d(cover), fill=shade(OCEAN, 0.35))
    for side in (-1, 1):
        page = [(bx, by - 16), (bx + side * 52, by - 27 - lift * (side > 0)),
                (bx + side * 52, by + 24), (bx, by + 34)]
        svg.el("path", d=poly_d(page), fill=WHITE if side < 0 else tint(OCEAN, 0.9))
        for k in range(3):
            yy = by - 8 + k * 11
            svg.el("line", x1=bx + side * 12, y1=yy + 2, x2=bx + side * 42, y2=yy - 5 + k * 0.5,
                   stroke=tint(OCEAN, 0.45), stroke_width=4, stroke_linecap="round")
    svg.el("line", x1=bx, y1=by - 16, x2=bx, y2=by + 34, stroke=tint(OCEAN, 0.55),
           stroke_width=3)
    # Arrow nudging to the right.
    nudge = 5 * (0.5 - 0.5 * math.cos(2 * math.pi * frame / 8))
    ax = 190 + nudge
    for off, colour, a in ((3, shade(OCEAN, 0.45), 0.4), (0, WHITE, 1)):
        svg.el("path", d="M%s %sL%s %sM%s %sL%s %sL%s %s" % tuple(num(v) for v in (
            ax - 14, by + 6 + off, ax + 16, by + 6 + off, ax + 2, by - 10 + off, ax + 18,
            by + 6 + off, ax + 2, by + 22 + off)),
            fill="none", stroke=colour, stroke_opacity=a, stroke_width=11,
            stroke_linecap="round", stroke_linejoin="round")
    return svg


# --------------------------------------------------------------------------
# Decorative eye (420 x 300, 6 frames)
# --------------------------------------------------------------------------

EYE_POSES = [
    # (openness, look x, look y)
    (1.0, 0, 0),       # open
    (1.0, -56, 4),     # looking left
    (1.0, 56, 4),      # looking right
    (0.42, 0, 10),     # half closed
    (0.0, 0, 12),      # closed
    (0.7, 0, -2),      # half open
]


def eye_frame(frame):
    """Friendly big eye with a teal iris, lashes and a brow."""
    openness, lx, ly = EYE_POSES[frame]
    svg = Svg(420, 300)
    cx, cy, half_w, full = 210, 178, 168, 0.3
    low, top_open = 54, -92
    top = low + (top_open - low) * openness
    x0, x1 = cx - half_w, cx + half_w
    lid = tint(TEAL, 0.74)
    # Brow, lifted a little when the eye is wide open.
    brow_y = 40 - 8 * openness
    stroke(svg, "M%s %sQ%s %s %s %s" % tuple(num(v) for v in (
        cx - 112, brow_y + 20, cx, brow_y - 22, cx + 112, brow_y + 20)), INK, 14)
    # Soft drop under the eye, then the white.
    svg.el("path", d=lens_d(cx, cy + 8, half_w, top_open, low, full), fill=SLATE,
           fill_opacity=0.12)
    svg.el("path", d=lens_d(cx, cy, half_w, top_open, low, full), fill=WHITE)
    lens = lens_spans(cx, cy, half_w, top, low, full)
    if top < low - 0.5:
        ic = (cx + lx, cy - 14 + ly)
        iris = svg.radial([(0, tint(TEAL, 0.4)), (0.62, TEAL), (1, shade(OCEAN, 0.25))],
                          ic[0], ic[1], 68)
        through_lids(svg, lens, x0, x1, circle_pts(*ic, 68, 110), fill=iris)
        through_lids(svg, lens, x0, x1, circle_pts(*ic, 30, 72), fill=INK)
        for (dx, dy, r, a) in ((-21, -23, 13, 0.95), (23, 19, 6, 0.8)):
            through_lids(svg, lens, x0, x1, circle_pts(ic[0] + dx, ic[1] + dy, r, 48), 1.0,
                         fill=WHITE, fill_opacity=a)
        shadow = lens_spans(cx, cy, half_w, top, top + 16, full)
        for p in slab_region([lens, shadow], x0, x1, 3):
            svg.el("path", d=poly_d(p), fill=SLATE, fill_opacity=0.1)
    # The upper lid, lowered over the top of the eye.
    if openness < 1:
        lid_edge = lid_pts(cx, cy, half_w, top, full)
        svg.el("path", d=poly_d(lid_pts(cx, cy, half_w, top_open, full) +
                               list(reversed(lid_edge))[1:-1]), fill=lid)
        stroke(svg, line_d(lid_edge), INK, 10)
    svg.el("path", d=lens_d(cx, cy, half_w, top_open, low, full), fill="none", stroke=INK,
           stroke_width=12, stroke_linejoin="round")
    # Lashes on the outer half of the upper outline, sweeping outwards.
    for u in (-0.72, -0.5, 0.5, 0.72):
        x = cx + u * half_w
        y = cy + top_open * lid_shape(u, full)
        h = 0.002
        slope = top_open * (lid_shape(u + h, full) - lid_shape(u - h, full)) / (2 * h * half_w)
        nx, ny = slope, -1.0
        ln = math.hypot(nx, ny)
        nx, ny = nx / ln, ny / ln
        stroke(svg, "M%s %sL%s %s" % tuple(num(v) for v in (
            x + nx * 4, y + ny * 4, x + nx * 26 + u * 8, y + ny * 26)), INK, 9)
    if openness == 0:
        # Shut: short lashes hang from the closed lid line as well.
        for u in (-0.45, -0.15, 0.15, 0.45):
            x = cx + u * half_w
            y = cy + low * lid_shape(u, full)
            stroke(svg, "M%s %sL%s %s" % tuple(num(v) for v in (
                x, y + 6, x + u * 14, y + 24)), INK, 8)
    return svg


# --------------------------------------------------------------------------
# Temperament characters (380 x 380, 4 frames)
# --------------------------------------------------------------------------

def ground_shadow(svg, cx=190, cy=352, rx=108):
    svg.el("ellipse", cx=cx, cy=cy, rx=rx, ry=13, fill=SLATE, fill_opacity=0.16)


def body_shine(svg, cx, cy, rx, ry, rot=-20):
    svg.el("ellipse", cx=0, cy=0, rx=rx, ry=ry, fill=WHITE, fill_opacity=0.2,
           transform="translate(%s %s) rotate(%s)" % (num(cx), num(cy), num(rot)))


def eye_ball(svg, cx, cy, rx, ry, look, cut=None, lid_colour=None):
    """White eye with pupil; `cut` is a half-plane (two points) that trims the top."""
    ball = ellipse_pts(cx, cy, rx, ry, 64)
    if cut is not None:
        (ax, ay), (bx, by) = cut
        keep = [(ax - 500 * (bx - ax), ay - 500 * (by - ay)), (ax + 500 * (bx - ax), ay + 500 * (by - ay)),
                (ax + 500 * (bx - ax), ay + 600), (ax - 500 * (bx - ax), ay + 600)]
        if lid_colour:
            svg.el("path", d=poly_d(ball), fill=lid_colour)
        ball = clip_convex(ball, keep)
    svg.el("path", d=poly_d(ball), fill=WHITE)
    pupil = clip_convex(circle_pts(cx + look[0], cy + look[1], rx * 0.48, 40), ball)
    if pupil:
        svg.el("path", d=poly_d(pupil), fill=INK)
    glint = clip_convex(circle_pts(cx + look[0] - rx * 0.15, cy + look[1] - rx * 0.18, rx * 0.17, 24), ball)
    if glint:
        svg.el("path", d=poly_d(glint), fill=WHITE)
    return ball


def char_melankolis(svg):
    """Thoughtful: tall and blue, eyes drifting up, an open book in hand."""
    ground_shadow(svg)
    for (x, y, r) in ((286, 92, 8), (308, 64, 11), (336, 34, 15)):
        svg.el("circle", cx=x, cy=y, r=r, fill=tint(MEL_BLUE, 0.55))
    body = ("M190 52C272 52 298 142 298 230C298 306 260 346 190 346C120 346 82 306 82 230"
            "C82 142 108 52 190 52Z")
    svg.el("path", d=body, fill=MEL_BLUE)
    body_shine(svg, 140, 120, 34, 52)
    stroke(svg, "M186 54C178 34 194 20 208 26C218 31 214 44 204 42", MEL_DARK, 9)
    lid = shade(MEL_BLUE, 0.18)
    for ex in (152, 228):
        eye_ball(svg, ex, 168, 23, 26, (7, -9), cut=((ex - 30, 158), (ex + 30, 158)),
                 lid_colour=lid)
        stroke(svg, "M%s 158H%s" % (ex - 22, ex + 22), MEL_DARK, 5)
    stroke(svg, "M130 130L172 121", MEL_DARK, 8)
    stroke(svg, "M208 121L250 130", MEL_DARK, 8)
    stroke(svg, "M176 226Q190 220 206 228", MEL_DARK, 7)
    # Book held low in front.
    bx, by = 190, 278
    cover = [(bx - 82, by - 24), (bx, by - 10), (bx + 82, by - 24), (bx + 82, by + 40),
             (bx, by + 54), (bx - 82, by + 40)]
    svg.el("path", d=poly_d(cover), fill=MEL_DARK)
    for side in (-1, 1):
        page = [(bx, by - 14), (bx + side * 76, by - 30), (bx + side * 76, by + 34), (bx, by + 48)]
        svg.el("path", d=poly_d(page), fill=CREAM if side < 0 else tint(CREAM, 0.4))
        for k in range(4):
            yy = by - 10 + k * 12
            svg.el("line", x1=bx + side * 14, y1=yy + 2, x2=bx + side * 62, y2=yy - 9,
                   stroke=tint(MEL_BLUE, 0.45), stroke_width=4, stroke_linecap="round")
    svg.el("line", x1=bx, y1=by - 14, x2=bx, y2=by + 48, stroke=tint(MEL_DARK, 0.5),
           stroke_width=3)
    for hx in (bx - 84, bx + 84):
        svg.el("circle", cx=hx, cy=by + 12, r=17, fill=shade(MEL_BLUE, 0.1), stroke=MEL_DARK,
               stroke_width=4)


def char_sanguinis(svg):
    """Cheerful: a round sunny ball with both arms up and a big open smile."""
    ground_shadow(svg, rx=118)
    for (x, y, r) in ((54, 70, 16), (330, 58, 13), (350, 250, 10), (28, 250, 9)):
        sparkle(svg, x, y, r, SAN_ORANGE)
    for sx in (-1, 1):
        stroke(svg, "M%s 210L%s 118" % (190 + sx * 100, 190 + sx * 148), SAN_ORANGE, 28)
        svg.el("circle", cx=190 + sx * 150, cy=112, r=21, fill=SAN_ORANGE)
    svg.el("ellipse", cx=190, cy=222, rx=134, ry=124, fill=SAN_YELLOW)
    body_shine(svg, 132, 150, 38, 50, -35)
    stroke(svg, "M172 100C166 76 182 62 196 70", SAN_ORANGE, 10)
    stroke(svg, "M198 98C204 80 222 76 232 86", SAN_ORANGE, 10)
    stroke(svg, "M126 184Q148 152 170 184", INK, 11)
    stroke(svg, "M210 184Q232 152 254 184", INK, 11)
    for cx in (112, 268):
        svg.el("ellipse", cx=cx, cy=222, rx=22, ry=14, fill=SAN_ORANGE, fill_opacity=0.45)
    mouth = quad_pts((128, 214), (190, 206), (252, 214), 12)[:-1] + quad_pts((252, 214), (246, 306), (190, 306), 14)[:-1] \
        + quad_pts((190, 306), (134, 306), (128, 214), 14)[:-1]
    svg.el("path", d=poly_d(mouth), fill=INK)
    teeth = clip_convex([(100, 200), (280, 200), (280, 229), (100, 229)], mouth)
    svg.el("path", d=poly_d(teeth), fill=WHITE)
    tongue = clip_convex(ellipse_pts(190, 292, 40, 24, 48), mouth)
    svg.el("path", d=poly_d(tongue), fill="#F0786B")


def char_koleris(svg):
    """Determined: a sturdy red block, strong brows, fist up."""
    ground_shadow(svg, rx=116)
    # Raised fist on the right, with little bursts.
    stroke(svg, "M276 226L326 150", KOL_RED, 30)
    svg.el("circle", cx=330, cy=136, r=27, fill=KOL_DARK)
    for a in (-150, -100, -50):
        rad = math.radians(a)
        stroke(svg, "M%s %sL%s %s" % tuple(num(v) for v in (
            330 + 40 * math.cos(rad), 136 + 40 * math.sin(rad),
            330 + 56 * math.cos(rad), 136 + 56 * math.sin(rad))), SAN_ORANGE, 7)
    # Left arm on the hip.
    # Other arm down and out, fist clenched.
    stroke(svg, "M104 250L56 300", KOL_RED, 30)
    svg.el("circle", cx=52, cy=304, r=25, fill=KOL_DARK)
    spikes = [(112, 108), (130, 62), (158, 100), (190, 50), (222, 100), (250, 62), (268, 108)]
    svg.el("path", d=poly_d(spikes), fill=KOL_DARK, stroke=KOL_DARK, stroke_width=8,
           stroke_linejoin="round")
    svg.el("path", d=rrect_d(84, 94, 212, 250, 64), fill=KOL_RED)
    body_shine(svg, 132, 150, 30, 44, -25)
    eye_ball(svg, 150, 190, 26, 24, (5, 3), cut=((120, 170), (182, 186)))
    eye_ball(svg, 230, 190, 26, 24, (-5, 3), cut=((198, 186), (260, 170)))
    stroke(svg, "M116 160L184 180", INK, 15)
    stroke(svg, "M196 180L264 160", INK, 15)
    svg.el("path", d=rrect_d(156, 246, 68, 28, 10), fill=WHITE, stroke=INK, stroke_width=7)
    stroke(svg, "M160 260H220", INK, 4)
    stroke(svg, "M178 250V270M202 250V270", INK, 4)


def char_plegmatis(svg):
    """Calm: a soft green pear with a sprout, eyes gently shut, tea in hand."""
    ground_shadow(svg, rx=120)
    svg.el("path", d="M190 86C256 86 284 152 298 232C312 308 272 346 190 346C108 346 68 308 82 232"
                     "C96 152 124 86 190 86Z", fill=PLE_GREEN)
    body_shine(svg, 140, 150, 30, 46, -20)
    stroke(svg, "M190 88Q186 66 194 50", PLE_DARK, 7)
    svg.el("ellipse", cx=0, cy=0, rx=26, ry=12, fill=PLE_LIGHT, stroke=PLE_DARK, stroke_width=5,
           transform="translate(218 44) rotate(-28)")
    svg.el("ellipse", cx=0, cy=0, rx=18, ry=9, fill=PLE_LIGHT, stroke=PLE_DARK, stroke_width=5,
           transform="translate(168 52) rotate(24)")
    stroke(svg, "M132 182Q151 198 170 182", INK, 9)
    stroke(svg, "M210 182Q229 198 248 182", INK, 9)
    stroke(svg, "M136 160Q150 154 166 158", INK, 6, 0.7)
    stroke(svg, "M214 158Q230 154 244 160", INK, 6, 0.7)
    for cx in (122, 258):
        svg.el("ellipse", cx=cx, cy=212, rx=20, ry=12, fill="#F7B29C", fill_opacity=0.85)
    stroke(svg, "M168 222Q190 240 212 222", INK, 8)
    # Cup of tea held in both hands.
    cx, cy = 190, 298
    svg.el("circle", cx=cx + 50, cy=cy - 4, r=16, fill="none", stroke=WHITE, stroke_width=8)
    cup = [(cx - 46, cy - 26), (cx + 46, cy - 26), (cx + 38, cy + 22), (cx + 26, cy + 34),
           (cx - 26, cy + 34), (cx - 38, cy + 22)]
    svg.el("path", d=poly_d(cup), fill=WHITE, stroke=WHITE, stroke_width=6,
           stroke_linejoin="round")
    band = clip_convex([(0, cy - 4), (400, cy - 4), (400, cy + 8), (0, cy + 8)], cup)
    svg.el("path", d=poly_d(band), fill=PLE_LIGHT)
    svg.el("ellipse", cx=cx, cy=cy - 26, rx=46, ry=8, fill=tint(PLE_DARK, 0.25))
    for sx in (-1, 1):
        svg.el("circle", cx=cx + sx * 52, cy=cy + 10, r=16, fill=shade(PLE_GREEN, 0.12),
               stroke=PLE_DARK, stroke_width=4)
    for dx in (-14, 12):
        stroke(svg, "M%s %sC%s %s %s %s %s %s" % tuple(num(v) for v in (
            cx + dx, cy - 38, cx + dx - 10, cy - 48, cx + dx + 10, cy - 56, cx + dx, cy - 68)),
            WHITE, 6, 0.85)


CHARACTERS = [char_melankolis, char_sanguinis, char_koleris, char_plegmatis]


def character_frame(frame):
    svg = Svg(380, 380)
    CHARACTERS[frame](svg)
    return svg


def bg_kokology_story():
    """The Kokology background with a night band across the top for the white story text."""
    svg = bg_kokology()
    deep = shade(VIOLET, 0.55)
    # The band's wave goes on smoothly into the margins on both sides.
    svg.el("path", d="M-480 -270H2400V380C2320 370 2240 350 1920 400C1600 450 1300 380 960 410"
                     "C620 440 320 380 0 420C-320 460 -400 420 -480 410Z",
           fill=shade(VIOLET, 0.35), opacity=0.5)
    svg.el("path", d="M-480 -270H2400V365C2320 355 2240 340 1920 385C1600 430 1300 365 960 395"
                     "C620 425 320 365 0 405C-320 445 -400 405 -480 395Z",
           fill=svg.linear([(0, shade(VIOLET, 0.65)), (1, deep)], 0, 0, 0, 400))
    for k, (x, y, r) in enumerate([(330, 40, 4), (1640, 60, 5), (120, 300, 3), (1830, 300, 4),
                                   (1500, 30, 3), (520, 350, 3), (1380, 340, 3), (60, 150, 3)]):
        svg.el("circle", cx=x, cy=y, r=r, fill=WHITE, opacity=0.3 + 0.12 * (k % 3))
    return svg


# The letters of the four temperaments' names beyond the logo's, drawn the same way: strokes in
# a cell 90 high (the renderer draws no SVG text, so a picture's words are paths).
NAME_LETTERS = dict(LETTERS, **{
    "G": (58, "M54 16C48 5 39 0 29 0C11 0 2 15 2 45C2 75 11 90 29 90C45 90 56 80 56 62V50H32"),
    "U": (54, "M0 0V60C0 80 11 90 27 90C43 90 54 80 54 60V0"),
    "K": (52, "M0 0V90M52 0L4 56M22 36L54 90"),
    "O": (64, "M32 0C12 0 0 18 0 45C0 72 12 90 32 90C52 90 64 72 64 45C64 18 52 0 32 0Z"),
    "M": (70, "M0 90V0L35 60L70 0V90"),
    "P": (50, "M0 90V0H26C42 0 50 10 50 24C50 38 42 48 26 48H0"),
    "T": (56, "M0 0H56M28 0V90"),
    "C": (54, "M54 16C48 5 39 0 29 0C11 0 2 15 2 45C2 75 11 90 29 90C39 90 48 85 54 74"),
})


def draw_name(svg, text, cx, top, height, colour, width_limit):
    """A word in the stroke letters, centred on cx, its cap height `height`, no wider than the limit."""
    gap = 22
    total = sum(NAME_LETTERS[ch][0] for ch in text) + gap * (len(text) - 1) + 16
    s = min(height / 90, width_limit / total)
    x = cx - (total - 16) * s / 2
    svg.open(transform="translate(%s %s) scale(%s)" % (num(x), num(top + (height - 90 * s) / 2), num(s)))
    pos = 0
    for ch in text:
        w, d = NAME_LETTERS[ch]
        svg.open(transform="translate(%s 0)" % num(pos))
        svg.el("path", d=d, fill="none", stroke=colour, stroke_width=14, stroke_linecap="round",
               stroke_linejoin="round")
        svg.close()
        pos += w + gap
    svg.close()


def temperament_info():
    """The four temperaments side by side, in the order of the test's columns, each named at the
    top of its panel (the characteristics page of a temperament shows no text of its own)."""
    svg = Svg(1600, 760)
    order = [(1, "#F59E0B"), (2, "#DC2626"), (0, "#2563EB"), (3, "#16A34A")]
    names = {0: "MELANKOLIS", 1: "SANGUINIS", 2: "KOLERIS", 3: "PLEGMATIS"}
    traits = {0: "TELITI", 1: "CERIA", 2: "TEGAS", 3: "TENANG"}  # each one's key trait
    for k, (frame, colour) in enumerate(order):
        x = 20 + k * 395
        draw_panel(svg, x, 20, 370, 700, tint(colour, 0.85), colour, radius=56)
        draw_name(svg, names[frame], x + 185, 62, 48, shade(colour, 0.5), 300)
        svg.open(transform="translate(%s %s) scale(0.95)" % (num(x + 4), num(150)))
        CHARACTERS[frame](svg)
        svg.close()
        draw_name(svg, traits[frame], x + 185, 600, 36, shade(colour, 0.35), 240)
        for d in (-1, 1):
            svg.el("circle", cx=x + 185 + d * 150, cy=618, r=7, fill=colour, opacity=0.6)
    return svg


# --------------------------------------------------------------------------
# Answer elements and browser buttons
# --------------------------------------------------------------------------

def panel(w, h, face, edge):
    svg = Svg(w, h)
    draw_panel(svg, 3, 3, w - 6, h - 12, face, edge)
    return svg


def sound_toggle_frame(frame):
    """Round slate button with a white speaker: sound waves when on (0), a cross when off (1)."""
    svg = Svg(110, 110)
    cx, cy, r = 55, 51, 44
    dark = shade(SLATE, 0.5)
    svg.el("circle", cx=cx, cy=cy + 7, r=r + 1, fill=dark, fill_opacity=0.14)
    svg.el("circle", cx=cx, cy=cy + 5, r=r, fill=dark, fill_opacity=0.22)
    svg.el("circle", cx=cx, cy=cy + 3, r=r, fill=shade(SLATE, 0.28))
    face = svg.linear([(0, tint(SLATE, 0.12)), (1, SLATE)], 0, cy - r, 0, cy + r)
    svg.el("circle", cx=cx, cy=cy, r=r, fill=face)
    hl = svg.linear([(0, WHITE, 0.26), (1, WHITE, 0.04)], 0, cy - r * 0.86, 0, cy - r * 0.45)
    svg.el("ellipse", cx=cx, cy=cy - r * 0.66, rx=r * 0.5, ry=r * 0.18, fill=hl)
    # The speaker: a box and its cone, a little left of the middle.
    sx = cx - 12
    svg.el("path", d=poly_d([(sx - 16, cy - 9), (sx - 6, cy - 9), (sx + 8, cy - 21), (sx + 8, cy + 21),
                             (sx - 6, cy + 9), (sx - 16, cy + 9)]), fill=WHITE)
    if frame == 0:
        for k, rad in enumerate((13, 24)):
            a = math.radians(48)
            p0 = (sx + 10 + rad * math.cos(-a), cy + rad * math.sin(-a))
            p1 = (sx + 10 + rad * math.cos(a), cy + rad * math.sin(a))
            stroke(svg, "M%s %sA%s %s 0 0 1 %s %s" % (num(p0[0]), num(p0[1]), num(rad), num(rad),
                                                      num(p1[0]), num(p1[1])), WHITE, 6)
    else:
        x0, y0 = sx + 18, cy - 11
        stroke(svg, line_d([(x0, y0), (x0 + 22, y0 + 22)]) + line_d([(x0 + 22, y0), (x0, y0 + 22)]),
               "#FCA5A5", 7)
    return svg


# --------------------------------------------------------------------------
# Output
# --------------------------------------------------------------------------

# How each sprite is drawn, given its size and frame from the manifest.
DRAWN = {
    "bg_splash": lambda w, h, f: bg_splash(),
    "bg_menu": lambda w, h, f: bg_menu(),
    "bg_mbti": lambda w, h, f: bg_mbti(),
    "bg_temperament": lambda w, h, f: bg_temperament(),
    "bg_kokology": lambda w, h, f: bg_kokology(),
    "bg_kokology_story": lambda w, h, f: bg_kokology_story(),
    "bg_pages": lambda w, h, f: bg_pages(),
    "bg_info": lambda w, h, f: bg_info(),
    "bg_browser": lambda w, h, f: bg_browser(),
    "spr_splash": lambda w, h, f: splash_frame(splash_step(f)),
    "spr_btn_mbti": lambda w, h, f: plain_button(w, h, TEAL),
    "spr_btn_pplus": lambda w, h, f: plain_button(w, h, CORAL),
    "spr_btn_kokology": lambda w, h, f: plain_button(w, h, VIOLET),
    "spr_btn_info": lambda w, h, f: plain_button(w, h, OCEAN),
    "spr_btn_browser_pplus": lambda w, h, f: plain_button(w, h, BERRY),
    "spr_btn_browser_16": lambda w, h, f: plain_button(w, h, FOREST),
    "spr_btn_more": lambda w, h, f: plain_button(w, h, SLATE),
    "spr_menu_button": lambda w, h, f: plain_button(w, h, SLATE),
    "spr_share_button": lambda w, h, f: share_button(),
    "bg_card": lambda w, h, f: card_background(*[(TEAL, TEAL_FACE, 71), (CORAL, CORAL_FACE, 72),
                                                 (VIOLET, VIOLET_FACE, 73)][f]),
    "spr_arrow_next": lambda w, h, f: arrow_frame(f, 1),
    "spr_arrow_back": lambda w, h, f: arrow_frame(f, -1),
    "spr_detail_label": lambda w, h, f: detail_label_frame(f),
    "spr_detail_button": lambda w, h, f: detail_button_frame(f),
    "spr_eye": lambda w, h, f: eye_frame(f),
    "spr_personality_char": lambda w, h, f: character_frame(f),
    "spr_temperament_info": lambda w, h, f: temperament_info(),
    "spr_mbti_box": lambda w, h, f: panel(w, h, TEAL_FACE, TEAL),
    "spr_pplus_tile": lambda w, h, f: panel(w, h, CORAL_FACE, CORAL),
    "spr_kokology_answer": lambda w, h, f: panel(w, h, VIOLET_FACE, VIOLET),
    "spr_type_button": lambda w, h, f: plain_button(w, h, FOREST),
    "spr_temperament_button": lambda w, h, f: plain_button(w, h, BERRY),
    "spr_explain_button": lambda w, h, f: explain_button(),
    "spr_neighbour_chip": lambda w, h, f: neighbour_chip(),
    "spr_sound_toggle": lambda w, h, f: sound_toggle_frame(f),
}


def manifest_sprites():
    """name -> (frames, w, h) of every sprite in the asset manifest."""
    sprites = {}
    with open(MANIFEST, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if fields and fields[0] == "sprite":
                sprites[fields[1]] = (int(fields[2]), int(fields[3]), int(fields[4]))
    return sprites


def images(sprites):
    """Every image of the app: name -> list of frames (each an Svg), in DRAWN's order (the
    drawings share a random stream, so the order is part of the art)."""
    return {name: [draw(sprites[name][1], sprites[name][2], f) for f in range(sprites[name][0])]
            for name, draw in DRAWN.items() if name in sprites}


def app_icon(size=512):
    """The app's icon at any size in pixels: the big open eye on a cream disc, on a teal tile."""
    svg = Svg(size, size)
    eye = eye_frame(0)
    svg.defs += eye.defs
    svg._next_id = eye._next_id
    k = size / 512
    svg.el("path", d=rrect_d(24 * k, 30 * k, 464 * k, 464 * k, 104 * k), fill=shade(TEAL, 0.35),
           fill_opacity=0.5)
    tile = svg.linear([(0, tint(TEAL, 0.12)), (1, shade(TEAL, 0.12))], 0, 0, 0, size)
    svg.el("path", d=rrect_d(24 * k, 20 * k, 464 * k, 464 * k, 104 * k), fill=tile)
    svg.el("circle", cx=256 * k, cy=252 * k, r=186 * k, fill=CREAM)
    scale = 0.86 * k
    svg.open(transform="translate(%s %s) scale(%s)" % (num(256 * k - 210 * scale),
                                                        num(252 * k - 136 * scale), num(scale)))
    svg.body += eye.body
    svg.close()
    return svg


UNSUPPORTED = re.compile(r"<(text|filter|mask|clipPath|pattern|use|symbol|style|image)\b")


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    sprites = manifest_sprites()
    art = images(sprites)
    problems = []
    written = 0
    for name, frames in art.items():
        for i, svg in enumerate(frames):
            text = svg.text()
            if UNSUPPORTED.search(text):
                problems.append("%s_%d uses an element the renderer ignores" % (name, i))
            with open(os.path.join(OUT_DIR, "%s_%d.svg" % (name, i)), "w", encoding="utf-8") as f:
                f.write(text)
            written += 1
        want = sprites[name][1:]
        got = (frames[0].w, frames[0].h)
        if want != got:
            problems.append("%s: the manifest says %s, drawn %s" % (name, want, got))
    for name in sprites:
        if name not in DRAWN:
            problems.append("%s is in the manifest but not drawn" % name)
    for name in DRAWN:
        if name not in sprites:
            problems.append("%s is drawn but not in the manifest" % name)
    made = {"%s_%d.svg" % (n, i) for n, frames in art.items() for i in range(len(frames))}
    for stale in sorted(set(f for f in os.listdir(OUT_DIR) if f.endswith(".svg")) - made):
        print("note: %s is not made by this script" % stale)
    os.makedirs(ICON_DIR, exist_ok=True)
    with open(os.path.join(ICON_DIR, "selvarin.svg"), "w", encoding="utf-8") as f:
        f.write(app_icon().text())
    # The web app's icons, drawn at the two sizes a phone installs it with (the build turns them
    # into PNG).
    for size in (192, 512):
        with open(os.path.join(ICON_DIR, "selvarin-%d.svg" % size), "w", encoding="utf-8") as f:
            f.write(app_icon(size).text())
    print("wrote %d SVG files to %s and the icon to %s" % (
        written, os.path.relpath(OUT_DIR, os.getcwd()), os.path.relpath(ICON_DIR, os.getcwd())))
    for p in problems:
        print("problem:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
