"""Shared drawing kit for the image generator: palette, outlined shapes,
gradients and export.

Everything is drawn with cairo in ARGB32 (premultiplied).  PNGs go out through
cairo's own writer, which un-premultiplies, so no light or dark halo appears
around anti-aliased edges.  JPEGs are converted through numpy and saved by PIL.
"""
import math

import cairo
import numpy as np
from PIL import Image

TAU = 2 * math.pi


def rgb(hexstr, a=1.0):
    """'#rrggbb' -> (r, g, b, a) in 0..1."""
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    """Linear blend of two colours, t=0 -> c1, t=1 -> c2."""
    c1 = tuple(c1) + (1.0,) * (4 - len(c1))
    c2 = tuple(c2) + (1.0,) * (4 - len(c2))
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1, c[3] if len(c) > 3 else 1), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0, c[3] if len(c) > 3 else 1), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


# ---------------------------------------------------------------- palette
INK = rgb('#1e1628')          # the outline colour of every sprite
WHITE = rgb('#fbfbf7')
SKIN = rgb('#f2c193')
SKIN_DARK = rgb('#c98b5e')
YELLOW = rgb('#ffd23f')
GOLD = rgb('#f4b41a')
ORANGE = rgb('#ff8c2a')
RED = rgb('#e8363c')
CRIMSON = rgb('#b3122e')
PINK = rgb('#ff6fa8')
MAGENTA = rgb('#c93bd6')
PURPLE = rgb('#7a3fd0')
BLUE = rgb('#2f7de1')
SKY_BLUE = rgb('#5fb7ff')
NAVY = rgb('#23407a')
TEAL = rgb('#1fb5a8')
GREEN = rgb('#46c04a')
LIME = rgb('#9be03a')
DARK_GREEN = rgb('#2a7d3a')
BROWN = rgb('#8a5a36')
SAND = rgb('#e9cf9a')
STONE = rgb('#d8d2c4')
GREY = rgb('#8d95a3')
SLATE = rgb('#4c5a6e')
GLASS = rgb('#7fd0f0')
ASPHALT = rgb('#3b3f48')


# ---------------------------------------------------------------- surfaces
def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def save_png(surf, path):
    surf.flush()
    surf.write_to_png(path)


def surface_rgb(surf):
    """Opaque surface -> HxWx3 uint8 RGB array."""
    surf.flush()
    h, w, stride = surf.get_height(), surf.get_width(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w]
    # cairo ARGB32 is native-endian: on little-endian machines bytes are B, G, R, A
    return buf[:, :, [2, 1, 0]].copy()


def save_jpg(arr, path, quality=90):
    Image.fromarray(arr, 'RGB').save(path, 'JPEG', quality=quality,
                                     optimize=False, progressive=False)


# ---------------------------------------------------------------- paths
def set_col(ctx, c):
    if len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgb(*c)


def p_ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, TAU)
    ctx.close_path()
    ctx.restore()


def p_circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, TAU)
    ctx.close_path()


def p_rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def p_poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def p_smooth(ctx, pts, close=True, k=0.2):
    """Catmull-Rom-ish closed curve through the points."""
    n = len(pts)
    ctx.move_to(*pts[0])
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if close or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if close or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def p_heart(ctx, cx, cy, s):
    """Heart of width about 2*s centred on (cx, cy)."""
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 0.35, cy + s * 0.6, cx - s * 1.05, cy + s * 0.15, cx - s * 1.0, cy - s * 0.35)
    ctx.curve_to(cx - s * 0.95, cy - s * 0.95, cx - s * 0.2, cy - s * 1.05, cx, cy - s * 0.5)
    ctx.curve_to(cx + s * 0.2, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.35)
    ctx.curve_to(cx + s * 1.05, cy + s * 0.15, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95)
    ctx.close_path()


def p_star(ctx, cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    p_poly(ctx, pts)


def p_arch(ctx, x, y, w, h):
    """Rectangle of w x h whose top is a half circle (window / door arch)."""
    r = w / 2
    ctx.move_to(x, y + h)
    ctx.line_to(x, y + r)
    ctx.arc(x + r, y + r, r, math.pi, 0)
    ctx.line_to(x + w, y + h)
    ctx.close_path()


# ---------------------------------------------------------------- painting
def lin(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(tuple(c) + (1.0,) * (4 - len(c))))
    return g


def rad(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(tuple(c) + (1.0,) * (4 - len(c))))
    return g


def fill(ctx, path, col):
    """path: callable that builds the path on ctx."""
    ctx.new_path()
    path()
    if isinstance(col, cairo.Pattern):
        ctx.set_source(col)
    else:
        set_col(ctx, col)
    ctx.fill()


def stroke(ctx, path, col=INK, lw=2.5):
    ctx.new_path()
    path()
    set_col(ctx, col)
    ctx.set_line_width(lw)
    ctx.stroke()


def solid(ctx, path, col, lw=2.5, ink=INK):
    """Flat fill plus dark outline."""
    fill(ctx, path, col)
    if lw:
        stroke(ctx, path, ink, lw)


def shaded(ctx, path, col, lw=2.5, shade=(2.5, 2.5), dark=0.22, hl=None, ink=INK):
    """Flat fill with a shade band on the lower-right side (light comes from
    the upper left), an optional highlight callable, then the outline."""
    ctx.save()
    ctx.new_path()
    path()
    ctx.clip()
    set_col(ctx, darker(col, dark))
    ctx.paint()
    ctx.save()
    ctx.translate(-shade[0], -shade[1])
    fill(ctx, path, col)
    ctx.restore()
    if hl:
        hl()
    ctx.restore()
    if lw:
        stroke(ctx, path, ink, lw)


def clipped(ctx, path, draw):
    ctx.save()
    ctx.new_path()
    path()
    ctx.clip()
    draw()
    ctx.restore()


def limb(ctx, pts, col, width, lw=2.0, ink=INK):
    """Thick round-capped polyline with an outline (arms, legs, stalks)."""
    def path():
        p_poly(ctx, pts, close=False)
    stroke(ctx, path, ink, width + 2 * lw)
    stroke(ctx, path, col, width)


def shine(ctx, cx, cy, rx, ry, a=0.55, rot=-0.6):
    """Soft white glossy spot."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    p_ellipse(ctx, 0, 0, rx, ry)
    ctx.set_source_rgba(1, 1, 1, a)
    ctx.fill()
    ctx.restore()


def manat(ctx, cx, cy, s, col, lw):
    """The manat sign: an arch with a bar through it, about 2*s wide."""
    ctx.new_path()
    ctx.arc(cx, cy + s * 0.55, s * 0.85, math.pi, 0)
    ctx.move_to(cx, cy - s * 0.95)
    ctx.line_to(cx, cy + s * 0.6)
    set_col(ctx, col)
    ctx.set_line_width(lw)
    ctx.stroke()


# ---------------------------------------------------------------- fitting
def alpha_bbox(surf):
    """(x0, y0, x1, y1) of the pixels with any alpha, x1 and y1 exclusive; None if empty."""
    surf.flush()
    h, w, stride = surf.get_height(), surf.get_width(), surf.get_stride()
    a = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)[:, :w, 3]
    rows, cols = np.nonzero(a.max(axis=1))[0], np.nonzero(a.max(axis=0))[0]
    if len(rows) == 0:
        return None
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1


def fit_transform(w, h, box, margin=2, floor=None):
    """Scale k and shift (tx, ty) that bring the box inside the canvas less `margin` on
    every side, or, with `floor`, standing on row `floor` with the margin on the other three.
    Drawings that already fit are left where they are."""
    x0, y0, x1, y1 = box
    bottom = h - margin if floor is None else floor
    k = min(1.0, (w - 2 * margin) / (x1 - x0), (bottom - margin) / (y1 - y0))
    cx = (x0 + x1) / 2
    half = k * (x1 - x0) / 2
    new_cx = min(max(cx, margin + half), w - margin - half)
    if floor is None:
        cy = (y0 + y1) / 2
        half_y = k * (y1 - y0) / 2
        new_cy = min(max(cy, margin + half_y), bottom - half_y)
        return k, new_cx - k * cx, new_cy - k * cy
    return k, new_cx - k * cx, floor - k * y1


def draw_fitted(w, h, draws, margin=2, floor=None):
    """Draws each of `draws` (callables taking a context) on its own canvas w x h, all with
    one transform that fits the union of their drawings (so the frames of an animation
    keep one size and place). Gives the surfaces."""
    def render(t):
        out = []
        for d in draws:
            surf, ctx = canvas(w, h)
            ctx.translate(t[1], t[2])
            ctx.scale(t[0], t[0])
            d(ctx)
            out.append(surf)
        return out

    def union(surfs):
        boxes = [b for b in map(alpha_bbox, surfs) if b]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    # Measured on a wider canvas: a drawing that the sprite's edges cut reaches beyond them.
    pad = 60
    boxes = []
    for d in draws:
        surf, ctx = canvas(w + 2 * pad, h + 2 * pad)
        ctx.translate(pad, pad)
        d(ctx)
        boxes.append(alpha_bbox(surf))
    box = (min(b[0] for b in boxes) - pad, min(b[1] for b in boxes) - pad,
           max(b[2] for b in boxes) - pad, max(b[3] for b in boxes) - pad)
    if floor is not None:
        box = box[:3] + (min(box[3], h),)  # standing on the bottom edge: what lies below it is ground
    # Antialiasing may reach a pixel further once scaled: ask for a little more room
    # until the drawing fits.
    for extra in (0.0, 0.5, 1.0, 1.5, 2.0):
        surfs = render(fit_transform(w, h, box, margin + extra, floor))
        x0, y0, x1, y1 = union(surfs)
        if x0 >= margin and y0 >= margin and x1 <= w - margin and y1 <= (h - margin if floor is None else min(h, floor + 1)):
            return surfs
    raise AssertionError('cannot fit the drawing inside %dx%d' % (w, h))
