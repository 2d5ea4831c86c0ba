"""The two full-screen pictures: the tall city background the levels travel
down ("fon.jpg") and the defeat picture ("meg.jpg").

The city is built as an amphitheatre seen from the front: far rows of
buildings sit high and hazy, nearer rows lower and clearer, with streets and
parks between them, and a cut through the ground at the bottom.  It is kept
softer and less saturated than the sprites so they read on top of it.

The game writes white text straight onto this picture (the status bar along
the top of every level's view, the building captions), so it is painted in
mid and deep tones throughout: a rich blue sky, mid-toned walls and lawns,
and only small light spots.  Each level shows rows 100*level .. +600, so any
row may end up under the status bar; the clouds sit in the row bands that the
status bar and the captions never cover.
"""
import math
import random

import numpy as np

import img_sprites
from img_kit import (TAU, rgb, mix, lighter, darker, alpha, canvas, surface_rgb, p_ellipse,
                     p_circle, p_rrect, p_poly, p_smooth, p_arch, lin, rad, fill, stroke, solid,
                     clipped)

W, H = 1200, 2600
HAZE = rgb('#6586ae')
BG_INK = rgb('#2b2838')

# building wall colours: sandstone, brick, plaster, concrete and glass tones
# (mid tones, so white text stays readable wherever it lands)
WALLS = [rgb('#b89566'), rgb('#ae7f4f'), rgb('#a4624b'), rgb('#b2a07e'), rgb('#7f90a4'),
         rgb('#6d85a2'), rgb('#a87560'), rgb('#97906f'), rgb('#768d6e'), rgb('#b0806a')]
ROOFS = [rgb('#9a4535'), rgb('#765648'), rgb('#56637a'), rgb('#83392e')]
GLASS_BG = rgb('#56809f')


class Painter:
    """Drawing helpers that fade every colour towards the sky haze by `haze`."""

    def __init__(self, ctx, haze=0.0, lw=2.0):
        self.ctx = ctx
        self.haze = haze
        self.lw = lw

    def c(self, col):
        if not isinstance(col, tuple):
            return col          # a gradient, already hazed by the caller
        return mix(col, HAZE, self.haze)

    def ink(self):
        return mix(BG_INK, HAZE, self.haze * 0.9)

    def solid(self, path, col, lw=None):
        solid(self.ctx, path, self.c(col), self.lw if lw is None else lw, self.ink())

    def fill(self, path, col):
        fill(self.ctx, path, self.c(col))

    def line(self, path, col, lw):
        stroke(self.ctx, path, self.c(col), lw)


# ------------------------------------------------------------------ sky
def sky(ctx, rng):
    fill(ctx, lambda: ctx.rectangle(0, 0, W, 1300),
         lin(0, 0, 0, 1000, [(0, rgb('#1f5aa8')), (0.35, rgb('#2f72bd')), (0.6, rgb('#3f80c0')), (1, HAZE)]))
    # sun: warm disc with a soft glow, kept off pure white; it peeks in at the
    # right edge of the view, beyond the end of the status bar
    sx, sy = 985, 250
    fill(ctx, lambda: p_circle(ctx, sx, sy, 130), rad(sx, sy, 30, 130, [(0, rgb('#ffd98a', 0.45)), (1, rgb('#ffd98a', 0))]))
    solid(ctx, lambda: p_circle(ctx, sx, sy, 42), rgb('#ffd86b'), 3, mix(BG_INK, HAZE, 0.35))
    fill(ctx, lambda: p_circle(ctx, sx - 8, sy - 8, 30), rgb('#ffe79a'))
    for k in range(12):
        a = k * TAU / 12 + 0.13
        stroke(ctx, lambda: (ctx.move_to(sx + math.cos(a) * 54, sy + math.sin(a) * 54),
                             ctx.line_to(sx + math.cos(a) * 70, sy + math.sin(a) * 70)), rgb('#ffd86b', 0.8), 5)
    # small clouds, each in rows 100*k + 50 .. 100: clear of the status bar of
    # every level, of the office caption, of the title (around x 440..760,
    # y 460..540) and of the level message (x 120..680, y 280..320)
    # (rows above 100 show only on the level screens, above their message)
    spots = [(330, 66, 0.55, 1.3), (40, 40, 0.4, 1.0), (600, 30, 0.38, 1.2), (120, 181, 0.5, 1.2), (700, 181, 0.48, 1.0), (700, 281, 0.45, 1.15), (1080, 281, 0.5, 1.0),
             (280, 386, 0.4, 1.35), (600, 381, 0.5, 1.0), (1030, 381, 0.45, 1.25), (260, 486, 0.4, 1.0),
             (880, 481, 0.5, 1.3), (380, 581, 0.45, 1.1), (650, 581, 0.42, 1.0), (60, 481, 0.5, 1.2)]
    # the level and win screens show the top-left 800 x 600 of the picture: a sky with
    # balloons and a flock of gulls over a bank of clouds
    reward_sun(ctx)
    for x, y, s, stretch in spots:
        cloud(ctx, x, y, s, rng, stretch)
    reward_sky(ctx)


def cloud(ctx, x, y, s, rng, stretch=1.0):
    """A cumulus about 190*s*stretch wide and 100*s tall, base at y + 34*s."""
    puffs = [(-60, 8, 30), (-30, -12, 38), (8, -22, 44), (46, -8, 34), (74, 10, 24), (20, 10, 36), (-20, 12, 30)]
    jit = [(dx * s * stretch + rng.uniform(-4, 4), dy * s + rng.uniform(-3, 3), r * s) for dx, dy, r in puffs]

    def shape():
        for dx, dy, r in jit:
            p_circle(ctx, x + dx, y + dy, r)
        ctx.rectangle(x - 62 * s * stretch, y + 8 * s, 136 * s * stretch, 26 * s)
    outline = rgb('#2c4a78', 0.6)
    stroke(ctx, shape, outline, 3)
    fill(ctx, shape, lin(0, y - 60 * s, 0, y + 34 * s, [(0, rgb('#c9d4e3')), (1, rgb('#9fb1c9'))]))
    # shaded belly, deep enough to pass under text
    clipped(ctx, shape, lambda: fill(ctx, lambda: ctx.rectangle(x - 100 * s, y + 2 * s, 220 * s, 40 * s),
                                      lin(0, y - 6 * s, 0, y + 34 * s, [(0, rgb('#97aac4', 0)), (1, rgb('#7288aa'))])))


def balloon(ctx, x, y, colours):
    """A hot-air balloon 34 wide and about 48 tall, centred on (x, y)."""
    top, r = y - 24, 17

    def envelope():
        ctx.move_to(x, top)
        ctx.curve_to(x + r * 1.25, top, x + r * 1.15, top + 26, x + 6, top + 36)
        ctx.line_to(x - 6, top + 36)
        ctx.curve_to(x - r * 1.15, top + 26, x - r * 1.25, top, x, top)
        ctx.close_path()
    for sx in (-1, 1):
        stroke(ctx, lambda: (ctx.move_to(x + sx * 5.5, top + 36), ctx.line_to(x + sx * 4, top + 41)), BG_INK, 1.2)
    fill(ctx, envelope, colours[0])
    # gores: two stripes of the second colour
    clipped(ctx, envelope, lambda: [fill(ctx, lambda: p_ellipse(ctx, x + dx, top + 18, 3.6, 22), colours[1])
                                    for dx in (-8, 8)])
    clipped(ctx, envelope, lambda: fill(ctx, lambda: p_circle(ctx, x + 9, top + 22, 17), rgb('#000000', 0.12)))
    fill(ctx, lambda: p_ellipse(ctx, x - 6, top + 9, 3.5, 5), rgb('#ffffff', 0.35))
    stroke(ctx, envelope, BG_INK, 2.0)
    solid(ctx, lambda: p_rrect(ctx, x - 4.5, top + 40, 9, 7, 1.5), rgb('#9a6a3a'), 1.6, BG_INK)


def gull(ctx, x, y, s, flap):
    """A gull seen from afar: two bent wings, about 16*s wide, dark enough to read."""
    lift = 5 * s * flap
    stroke(ctx, lambda: (ctx.move_to(x - 8 * s, y - lift), ctx.curve_to(x - 5 * s, y - 5 * s, x - 2 * s, y - 4 * s, x, y),
                         ctx.curve_to(x + 2 * s, y - 4 * s, x + 5 * s, y - 5 * s, x + 8 * s, y - lift)),
           rgb('#23304a'), 2.4 * s)


def reward_sun(ctx):
    """The sun of the level and win screens' sky; it shows only there, as the play
    screen's view starts at column 200."""
    sx, sy = 118, 96
    fill(ctx, lambda: p_circle(ctx, sx, sy, 120), rad(sx, sy, 20, 120, [(0, rgb('#ffe08a', 0.55)), (1, rgb('#ffe08a', 0))]))
    for k in range(14):
        a = k * TAU / 14 + 0.1
        stroke(ctx, lambda: (ctx.move_to(sx + math.cos(a) * 50, sy + math.sin(a) * 50),
                             ctx.line_to(sx + math.cos(a) * 66, sy + math.sin(a) * 66)), rgb('#ffd86b', 0.85), 5)
    solid(ctx, lambda: p_circle(ctx, sx, sy, 40), rgb('#ffd86b'), 3, mix(BG_INK, HAZE, 0.35))
    fill(ctx, lambda: p_circle(ctx, sx - 7, sy - 7, 28), rgb('#ffe79a'))


def reward_sky(ctx):
    """What the level and win screens show. The balloons sit in the row bands 100*k + 48 ..
    96 that no level's status bar covers, clear of the level message (x 120..680,
    y 280..320) and buttons (y 356..412), and of the title screen's title (x 440..760,
    y 460..540 of the picture)."""
    for x, y, cols in ((92, 272, (rgb('#e8453c'), rgb('#ffd23f'))),
                       (560, 172, (rgb('#1fb5a8'), rgb('#f5f1e6'))),
                       (768, 472, (rgb('#8a4fd8'), rgb('#ff9f1c')))):
        balloon(ctx, x, y, cols)
    for dx, dy, s, flap in ((0, 0, 1.2, 0.3), (22, -9, 1.0, 1.0), (40, 4, 1.1, 0.0), (60, -6, 0.9, 0.8),
                            (-20, 10, 0.9, 0.6)):
        gull(ctx, 230 + dx, 162 + dy, s, flap)
    for dx, dy, s, flap in ((0, 0, 1.0, 0.5), (18, 7, 0.85, 1.0)):
        gull(ctx, 430 + dx, 460 + dy, s, flap)


def cloud_bank(ctx, rng, top, bottom):
    """A long bank of cumulus from edge to edge, rows top .. bottom: the bottom edge of
    the level screens' picture, with the far city rising from behind it."""
    puffs = []
    x = -40
    while x < W + 60:
        r = rng.uniform(34, 56)
        puffs.append((x, top + r + rng.uniform(0, 22), r))
        x += r * rng.uniform(1.0, 1.4)

    def shape():
        for px, py, r in puffs:
            p_circle(ctx, px, py, r)
        ctx.rectangle(-60, top + 50, W + 120, bottom - top - 50)
    # outlined along its top only; below, the bank thins into mist and the far city
    # shows through it
    clipped(ctx, lambda: ctx.rectangle(-60, top - 80, W + 120, 150),
            lambda: stroke(ctx, shape, rgb('#2c4a78', 0.5), 3))
    mist = (bottom - top - 60) / (bottom - top)
    fill(ctx, shape, lin(0, top, 0, bottom, [(0, rgb('#d3dcea')), (0.4, rgb('#a9bad2')), (mist, rgb('#8ea3c2', 0.95)),
                                             (1, rgb('#8ea3c2', 0))]))


# ------------------------------------------------------------------ buildings
def building(p, rng, x, base, w, h, s):
    """One building of the backdrop, base-left at (x, base), scale s."""
    ctx = p.ctx
    wall = rng.choice(WALLS)
    kind = rng.choices(['block', 'classic', 'glass', 'house', 'tower'], [4, 4, 2, 2, 1])[0]
    if kind == 'house':
        h = min(h, 130 * s)
    if kind == 'glass':
        wall = rng.choice([rgb('#5f88ad'), rgb('#527b9f'), rgb('#6a92a3')])
    top = base - h

    # rooftop clutter goes behind the cornice
    if kind in ('block', 'classic') and rng.random() < 0.6:
        tx = x + rng.uniform(0.15, 0.6) * w
        tw = rng.uniform(14, 24) * s
        p.solid(lambda: p_rrect(ctx, tx, top - 12 * s, tw, 13 * s, 2), rgb('#80858f'))
    if kind == 'tower' or (kind == 'glass' and rng.random() < 0.5):
        ax = x + w * rng.uniform(0.3, 0.7)
        p.line(lambda: (ctx.move_to(ax, top), ctx.line_to(ax, top - 40 * s)), BG_INK, 2.4)
        p.fill(lambda: p_circle(ctx, ax, top - 41 * s, 3), rgb('#e04848'))

    if kind == 'house':
        roof = rng.choice(ROOFS)
        p.solid(lambda: ctx.rectangle(x, top + 20 * s, w, h - 20 * s), wall)
        p.solid(lambda: p_poly(ctx, [(x - 6 * s, top + 24 * s), (x + w / 2, top - 18 * s), (x + w + 6 * s, top + 24 * s)]), roof)
    elif kind == 'tower':
        p.solid(lambda: ctx.rectangle(x, top, w, h), wall)
        p.solid(lambda: p_poly(ctx, [(x, top), (x + w / 2, top - 30 * s), (x + w, top)]), darker(wall, 0.15))
    else:
        p.solid(lambda: ctx.rectangle(x, top, w, h), wall)
    # shade on the right side and a lit edge on the left
    sh = max(4.0, w * 0.12)
    y0 = top + (20 * s if kind == 'house' else 0)
    p.fill(lambda: ctx.rectangle(x + w - sh, y0 + 1, sh - 1, base - y0 - 1), alpha(darker(wall, 0.35), 0.35))

    # windows
    cols = max(1, int(w / (18 * s)))
    rows = max(1, int((base - y0 - 18 * s) / (22 * s)))
    gx = w / cols
    gy = (base - y0 - 14 * s) / rows
    ww, wh = gx * (0.5 if kind != 'glass' else 0.78), gy * (0.55 if kind != 'glass' else 0.7)
    frame_col = lighter(wall, 0.22)
    for r in range(rows):
        for c in range(cols):
            wx = x + c * gx + (gx - ww) / 2
            wy = y0 + 10 * s + r * gy + (gy - wh) / 2
            if wy + wh > base - 4 * s:
                continue
            lit = rng.random() < 0.12
            g = rgb('#e9c673') if lit else mix(GLASS_BG, rgb('#3c5f82'), rng.random() * 0.5)
            if kind == 'classic':
                p.fill(lambda: p_arch(ctx, wx - 1.2, wy - 1.2, ww + 2.4, wh + 2.4), frame_col)
                p.fill(lambda: p_arch(ctx, wx, wy, ww, wh), g)
                if rng.random() < 0.3:
                    p.fill(lambda: ctx.rectangle(wx - 2 * s, wy + wh - 1, ww + 4 * s, 3 * s), darker(wall, 0.35))
            else:
                p.fill(lambda: ctx.rectangle(wx, wy, ww, wh), g)
                p.fill(lambda: p_poly(ctx, [(wx, wy), (wx + ww * 0.4, wy), (wx, wy + wh * 0.6)]), rgb('#ffffff', 0.12))
    if kind in ('block', 'classic'):
        # cornice
        p.solid(lambda: ctx.rectangle(x - 3 * s, top - 2 * s, w + 6 * s, 7 * s), lighter(wall, 0.2), 1.6)
    if kind == 'glass':
        for k in range(1, cols):
            p.line(lambda: (ctx.move_to(x + k * gx, top + 2), ctx.line_to(x + k * gx, base)), darker(wall, 0.25), 1.2)
    # ground floor: shop front or door
    if w > 40 * s:
        if rng.random() < 0.5:
            aw = rng.choice([rgb('#d9574a'), rgb('#4a8fd9'), rgb('#5fae5a'), rgb('#e0a53a')])
            p.solid(lambda: ctx.rectangle(x + 4 * s, base - 22 * s, w - 8 * s, 18 * s), rgb('#5d7186'), 1.4)
            p.solid(lambda: p_poly(ctx, [(x + 2 * s, base - 24 * s), (x + w - 2 * s, base - 24 * s),
                                         (x + w - 5 * s, base - 30 * s), (x + 5 * s, base - 30 * s)]), aw, 1.4)
        else:
            dx = x + w / 2 - 7 * s
            p.solid(lambda: p_arch(ctx, dx, base - 24 * s, 14 * s, 24 * s), rgb('#7a5238'), 1.4)
    p.line(lambda: ctx.rectangle(x, top if kind != 'house' else top + 20 * s, w, base - (top if kind != 'house' else top + 20 * s)),
           p.ink(), p.lw)


def skyline(ctx, rng, base, s, haze, hmin, hmax, landmarks=()):
    p = Painter(ctx, haze, lw=max(1.2, 2.0 * s))
    x = -30
    while x < W + 30:
        w = rng.uniform(55, 110) * s
        h = rng.uniform(hmin, hmax) * s
        for lx, lw_, lh, draw in landmarks:
            if x <= lx < x + w:
                draw(p, lx, base, lw_, lh, s)
        building(p, rng, x, base, w, h, s)
        x += w + rng.uniform(-6, 8) * s


def mosque_bg(p, x, base, w, h, s):
    """A distant mosque with a dome and two minarets."""
    ctx = p.ctx
    wall = rgb('#bfa47a')
    for mx in (x - 10 * s, x + w + 10 * s):
        p.solid(lambda: ctx.rectangle(mx - 5 * s, base - h - 40 * s, 10 * s, h + 40 * s), wall)
        p.solid(lambda: p_poly(ctx, [(mx - 6 * s, base - h - 40 * s), (mx, base - h - 62 * s), (mx + 6 * s, base - h - 40 * s)]), rgb('#4bb0a6'))
    p.solid(lambda: (ctx.move_to(x + 8 * s, base - h * 0.55), ctx.curve_to(x + 8 * s, base - h * 1.1, x + w - 8 * s, base - h * 1.1, x + w - 8 * s, base - h * 0.55), ctx.close_path()),
            rgb('#4bb0a6'))


def tv_tower(p, x, base, w, h, s):
    ctx = p.ctx
    p.solid(lambda: p_poly(ctx, [(x - 10 * s, base), (x - 3 * s, base - h), (x + 3 * s, base - h), (x + 10 * s, base)]), rgb('#97a0ad'))
    p.solid(lambda: p_rrect(ctx, x - 16 * s, base - h * 0.78, 32 * s, 18 * s, 6 * s), rgb('#748aa4'))
    p.line(lambda: (ctx.move_to(x, base - h), ctx.line_to(x, base - h - 50 * s)), BG_INK, 2)
    for k in range(4):
        p.fill(lambda: ctx.rectangle(x - 6 * s, base - h * (0.2 + k * 0.15), 12 * s, 4 * s), rgb('#e05a4a'))


# ------------------------------------------------------------------ street level
def tree(ctx, p, x, base, s, rng):
    trunk = rgb('#8a6240')
    p.solid(lambda: p_rrect(ctx, x - 4 * s, base - 34 * s, 8 * s, 34 * s, 2), trunk)
    g = rng.choice([rgb('#5a9448'), rgb('#4d8745'), rgb('#679c4f'), rgb('#3f7f4c')])
    puffs = [(0, -58, 22), (-16, -46, 16), (16, -46, 17), (-8, -70, 14), (10, -68, 14)]

    def crown():
        for dx, dy, r in puffs:
            p_circle(ctx, x + dx * s, base + dy * s, r * s)
    stroke(ctx, crown, p.ink(), 2 * p.lw)
    fill(ctx, crown, p.c(g))
    clipped(ctx, crown, lambda: fill(ctx, lambda: p_circle(ctx, x + 12 * s, base - 42 * s, 26 * s), p.c(darker(g, 0.18))))
    fill(ctx, lambda: p_ellipse(ctx, x - 8 * s, base - 66 * s, 7 * s, 4 * s), p.c(lighter(g, 0.25)))


def lamp(ctx, p, x, base, s):
    p.line(lambda: (ctx.move_to(x, base), ctx.line_to(x, base - 52 * s), ctx.curve_to(x, base - 60 * s, x + 10 * s, base - 60 * s, x + 12 * s, base - 56 * s)),
           BG_INK, 4 * s)
    p.line(lambda: (ctx.move_to(x, base), ctx.line_to(x, base - 52 * s), ctx.curve_to(x, base - 60 * s, x + 10 * s, base - 60 * s, x + 12 * s, base - 56 * s)),
           rgb('#5a6372'), 2 * s)
    p.solid(lambda: p_poly(ctx, [(x + 7 * s, base - 56 * s), (x + 17 * s, base - 56 * s), (x + 14 * s, base - 52 * s), (x + 10 * s, base - 52 * s)]),
            rgb('#f0d98a'), 1.4)


def small_car(ctx, p, x, base, s, col, facing=1):
    def body():
        ctx.save()
        ctx.translate(x, base)
        ctx.scale(facing * s, s)
        ctx.move_to(-30, -8)
        ctx.curve_to(-30, -14, -26, -16, -20, -16)
        ctx.line_to(-14, -26)
        ctx.line_to(12, -26)
        ctx.line_to(20, -16)
        ctx.curve_to(28, -16, 32, -13, 32, -8)
        ctx.line_to(32, -4)
        ctx.line_to(-30, -4)
        ctx.close_path()
        ctx.restore()
    p.solid(body, col, 1.6)

    def win():
        ctx.save()
        ctx.translate(x, base)
        ctx.scale(facing * s, s)
        p_poly(ctx, [(-11, -17), (-8, -23), (10, -23), (16, -17)])
        ctx.restore()
    p.fill(win, rgb('#7fa2bf'))
    for wx in (-18, 20):
        p.solid(lambda: p_circle(ctx, x + facing * wx * s, base - 4 * s, 6 * s), rgb('#3a3d45'), 1.6)
        p.fill(lambda: p_circle(ctx, x + facing * wx * s, base - 4 * s, 2.5 * s), rgb('#b8bec8'))


def street(ctx, rng, y, h, s, haze):
    """Sidewalk, kerb, asphalt with lane marks, kerb and a second sidewalk."""
    p = Painter(ctx, haze, lw=1.6)
    side = 16 * s
    p.fill(lambda: ctx.rectangle(0, y, W, side), rgb('#978f7f'))
    for k in range(0, W, int(26 * s)):
        p.line(lambda: (ctx.move_to(k, y), ctx.line_to(k - 6 * s, y + side)), rgb('#7f7868'), 1)
    p.fill(lambda: ctx.rectangle(0, y + side, W, 4 * s), rgb('#6b665c'))
    road = y + side + 4 * s
    rh = h - side * 2 - 8 * s
    p.fill(lambda: ctx.rectangle(0, road, W, rh), lin(0, road, 0, road + rh, [(0, p.c(rgb('#4a4e58'))), (1, p.c(rgb('#565a65')))]))
    for k in range(-40, W, int(70 * s)):
        p.fill(lambda: ctx.rectangle(k, road + rh / 2 - 2 * s, 36 * s, 4 * s), rgb('#b6b3a6'))
    # zebra crossing
    zx = rng.uniform(300, 800)
    for k in range(6):
        p.fill(lambda: ctx.rectangle(zx + k * 14 * s, road + 3 * s, 8 * s, rh - 6 * s), rgb('#a9a597'))
    p.fill(lambda: ctx.rectangle(0, road + rh, W, 4 * s), rgb('#6b665c'))
    p.fill(lambda: ctx.rectangle(0, road + rh + 4 * s, W, side), rgb('#978f7f'))
    p.line(lambda: (ctx.move_to(0, y), ctx.line_to(W, y)), BG_INK, 1.6)
    p.line(lambda: (ctx.move_to(0, y + h), ctx.line_to(W, y + h)), BG_INK, 1.6)
    return p, road, rh


def traffic(ctx, p, rng, road, rh, s):
    cols = [rgb('#d9574a'), rgb('#4a8fd9'), rgb('#e0b33a'), rgb('#5fae5a'), rgb('#b0b6c0'), rgb('#8a63c7')]
    x = rng.uniform(0, 120)
    while x < W:
        lane = rng.random() < 0.5
        small_car(ctx, p, x, road + (rh * 0.45 if lane else rh * 0.95), s, rng.choice(cols), 1 if lane else -1)
        x += rng.uniform(150, 320) * s


def park(ctx, rng, y, h, s, haze):
    """Lawn with paths, trees, benches, a fountain and flower beds."""
    p = Painter(ctx, haze, lw=1.8)
    p.fill(lambda: ctx.rectangle(0, y, W, h), lin(0, y, 0, y + h, [(0, p.c(rgb('#66995a'))), (1, p.c(rgb('#588c4d')))]))
    # grass tufts
    for _ in range(int(W * h / 900)):
        gx, gy = rng.uniform(0, W), rng.uniform(y + 4, y + h - 2)
        p.line(lambda: (ctx.move_to(gx, gy), ctx.line_to(gx - 2, gy - 5), ctx.move_to(gx, gy), ctx.line_to(gx + 2, gy - 6)), rgb('#477a3d'), 1.2)
    # winding path
    py = y + min(h, 210) * 0.55
    hh = min(h, 210)
    pts = [(-20, py), (200, py - hh * 0.2), (420, py + hh * 0.15), (640, py - hh * 0.1), (880, py + hh * 0.2), (1220, py - hh * 0.05)]
    p.line(lambda: p_smooth(ctx, pts, close=False), BG_INK, 30 * s + 4)
    p.line(lambda: p_smooth(ctx, pts, close=False), rgb('#ad9873'), 30 * s)
    return p


def fountain(ctx, p, x, y, s):
    p.solid(lambda: p_ellipse(ctx, x, y, 70 * s, 18 * s), rgb('#a29b8b'))
    p.solid(lambda: p_ellipse(ctx, x, y - 2 * s, 58 * s, 12 * s), rgb('#5b93bd'))
    p.solid(lambda: p_rrect(ctx, x - 6 * s, y - 40 * s, 12 * s, 38 * s, 3), rgb('#a29b8b'))
    for dx in (-1, 1):
        p.line(lambda: (ctx.move_to(x, y - 42 * s), ctx.curve_to(x + dx * 20 * s, y - 70 * s, x + dx * 36 * s, y - 40 * s, x + dx * 40 * s, y - 8 * s)),
               rgb('#a9d6ef'), 4 * s)
    p.line(lambda: (ctx.move_to(x, y - 40 * s), ctx.line_to(x, y - 66 * s)), rgb('#a9d6ef'), 5 * s)


def bench(ctx, p, x, y, s):
    p.solid(lambda: p_rrect(ctx, x, y - 16 * s, 40 * s, 5 * s, 1), rgb('#b07a4a'), 1.4)
    p.solid(lambda: p_rrect(ctx, x, y - 8 * s, 40 * s, 4 * s, 1), rgb('#b07a4a'), 1.4)
    for lx in (4, 34):
        p.line(lambda: (ctx.move_to(x + lx * s, y - 4 * s), ctx.line_to(x + lx * s, y)), BG_INK, 2)


def flowerbed(ctx, p, x, y, s, rng):
    p.solid(lambda: p_ellipse(ctx, x, y, 36 * s, 10 * s), rgb('#8a6a4a'))
    for _ in range(14):
        fx, fy = x + rng.uniform(-28, 28) * s, y + rng.uniform(-6, 4) * s
        p.fill(lambda: p_circle(ctx, fx, fy, 3 * s), rng.choice([rgb('#e86a7a'), rgb('#f0c04a'), rgb('#c07ad8'), rgb('#f08a4a')]))


def greenbelt(ctx, rng, y0, y1, s, haze):
    """Lawn and a line of trees filling the strip behind a row of buildings."""
    p = Painter(ctx, haze, lw=1.8)
    p.fill(lambda: ctx.rectangle(0, y0, W, y1 - y0), lin(0, y0, 0, y1, [(0, p.c(rgb('#63965a'))), (1, p.c(rgb('#55884c')))]))
    p.line(lambda: (ctx.move_to(0, y0), ctx.line_to(W, y0)), BG_INK, 1.6)
    for _ in range(int(W * (y1 - y0) / 1200)):
        gx, gy = rng.uniform(0, W), rng.uniform(y0 + 4, y1)
        p.line(lambda: (ctx.move_to(gx, gy), ctx.line_to(gx - 2, gy - 5), ctx.move_to(gx, gy), ctx.line_to(gx + 2, gy - 6)), rgb('#477a3d'), 1.2)
    for tx in range(-20, W + 40, 70):
        tree(ctx, p, tx + rng.uniform(-12, 12), y0 + 70 * s + rng.uniform(0, 14), s * rng.uniform(0.8, 0.95), rng)
    return p


# ------------------------------------------------------------------ underground
def underground(ctx, rng, y):
    p = Painter(ctx, 0.0, lw=2.0)
    p.fill(lambda: ctx.rectangle(0, y, W, H - y),
           lin(0, y, 0, H, [(0, rgb('#866746')), (0.35, rgb('#74553b')), (0.7, rgb('#6a4d36')), (1, rgb('#4b3a30'))]))
    # strata
    for k, yy in enumerate((y + 35, y + 150, y + 260)):
        pts = [(x, yy + 10 * math.sin(x / 90 + k)) for x in range(-40, W + 80, 80)]
        p.line(lambda: p_smooth(ctx, pts, close=False), rgb('#5e4431'), 3)
    # stones
    for _ in range(70):
        sx, sy = rng.uniform(0, W), rng.uniform(y + 20, H - 10)
        r = rng.uniform(4, 12)
        p.solid(lambda: p_ellipse(ctx, sx, sy, r * 1.4, r), rng.choice([rgb('#a59a8a'), rgb('#8f8679'), rgb('#b3a58c')]), 1.4)
    # roots reaching down from the park above
    for rx in (120, 380, 930, 1110):
        pts = [(rx, y), (rx + rng.uniform(-20, 20), y + 30), (rx + rng.uniform(-30, 30), y + 60), (rx + rng.uniform(-40, 40), y + 90)]
        p.line(lambda: p_smooth(ctx, pts, close=False), rgb('#5a3f2a'), 4)
    # pipes, kept above the rows where the captions of the last levels land
    py = y + 58
    p.solid(lambda: ctx.rectangle(-5, py, W + 10, 18), rgb('#5f8fc0'))
    p.fill(lambda: ctx.rectangle(-5, py + 3, W + 10, 4), rgb('#8fb4da'))
    for k in range(40, W, 160):
        p.solid(lambda: ctx.rectangle(k, py - 3, 10, 24), rgb('#4d77a3'), 1.6)
    gy = y + 92
    p.solid(lambda: ctx.rectangle(-5, gy, W + 10, 12), rgb('#c9a13e'))
    for k in range(100, W, 220):
        p.solid(lambda: ctx.rectangle(k, gy - 2, 8, 16), rgb('#b88f2a'), 1.4)
    # metro tunnel with a train
    ty, th = y + 200, 120
    p.solid(lambda: p_rrect(ctx, -20, ty, W + 40, th, 50), rgb('#9a9a96'), 3)
    p.fill(lambda: p_rrect(ctx, -10, ty + 12, W + 20, th - 24, 40), rgb('#4a4c55'))
    for k in range(30, W, 130):
        p.fill(lambda: p_circle(ctx, k, ty + 24, 4), rgb('#f0d98a'))
    p.fill(lambda: ctx.rectangle(-10, ty + th - 22, W + 20, 6), rgb('#6a6c75'))
    tx = 260
    for car_i in range(4):
        cx = tx + car_i * 180
        p.solid(lambda: p_rrect(ctx, cx, ty + 38, 172, 56, 10), rgb('#d65a4e'))
        p.fill(lambda: ctx.rectangle(cx + 2, ty + 72, 168, 6), rgb('#e8dcc8'))
        for wx in range(14, 160, 30):
            p.solid(lambda: p_rrect(ctx, cx + wx, ty + 46, 20, 18, 3), rgb('#bfe0f0'), 1.4)
    p.solid(lambda: (ctx.move_to(tx + 3 * 180 + 160, ty + 38), ctx.curve_to(tx + 3 * 180 + 200, ty + 40, tx + 3 * 180 + 205, ty + 80, tx + 3 * 180 + 190, ty + 94),
                     ctx.line_to(tx + 3 * 180 + 160, ty + 94), ctx.close_path()), rgb('#d65a4e'))
    # a fossil and an earthworm for those who dig this far
    fx, fy = 180, H - 70
    p.line(lambda: (ctx.move_to(fx, fy), ctx.line_to(fx + 40, fy)), rgb('#e6dcc4'), 6)
    for dx in (0, 40):
        p.fill(lambda: p_circle(ctx, fx + dx, fy - 3, 5), rgb('#e6dcc4'))
        p.fill(lambda: p_circle(ctx, fx + dx, fy + 3, 5), rgb('#e6dcc4'))
    wx, wy = 980, y + 175
    p.line(lambda: (ctx.move_to(wx, wy), ctx.curve_to(wx + 10, wy - 10, wx + 20, wy + 10, wx + 30, wy), ctx.curve_to(wx + 38, wy - 6, wx + 44, wy, wx + 48, wy - 4)),
           BG_INK, 7)
    p.line(lambda: (ctx.move_to(wx, wy), ctx.curve_to(wx + 10, wy - 10, wx + 20, wy + 10, wx + 30, wy), ctx.curve_to(wx + 38, wy - 6, wx + 44, wy, wx + 48, wy - 4)),
           rgb('#e08a8a'), 4)


# ------------------------------------------------------------------ compose
def soften(arr, sat=0.82):
    """Pull saturation down so the sprites stand out on top."""
    f = arr.astype(np.float32)
    grey = f.mean(axis=2, keepdims=True)
    f = grey + (f - grey) * sat
    return np.clip(f + 0.5, 0, 255).astype(np.uint8)


def background():
    rng = random.Random(1903)
    surf, ctx = canvas(W, H)
    ctx.set_line_join(1)
    sky(ctx, rng)
    skyline(ctx, rng, 800, 0.6, 0.6, 180, 420, landmarks=[(300, 50, 200, tv_tower)])
    cloud_bank(ctx, rng, 540, 660)
    skyline(ctx, rng, 1000, 0.72, 0.45, 140, 330, landmarks=[(820, 110, 110, mosque_bg)])
    skyline(ctx, rng, 1220, 0.85, 0.3, 140, 300)
    p, road, rh = street(ctx, rng, 1220, 90, 0.85, 0.25)
    traffic(ctx, p, rng, road, rh, 0.85)
    # park terrace
    p = park(ctx, rng, 1310, 390, 0.9, 0.18)
    fountain(ctx, p, 620, 1420, 0.9)
    for bx in (300, 880):
        bench(ctx, p, bx, 1380, 0.9)
    for fx in (460, 780):
        flowerbed(ctx, p, fx, 1470, 0.9, rng)
    for tx in range(20, W, 95):
        tree(ctx, p, tx + rng.uniform(-15, 15), 1345 + rng.uniform(-8, 8), 0.8, rng)
    # near row of houses and blocks
    for tx in range(-30, W + 40, 85):
        tree(ctx, p, tx + rng.uniform(-10, 10), 1560 + rng.uniform(0, 16), 0.85, rng)
    skyline(ctx, rng, 1700, 1.0, 0.15, 130, 180)
    p, road, rh = street(ctx, rng, 1700, 110, 1.0, 0.1)
    traffic(ctx, p, rng, road, rh, 1.0)
    for lx in range(60, W, 180):
        lamp(ctx, p, lx, 1716, 1.0)
    # front row
    greenbelt(ctx, rng, 1810, 1990, 0.9, 0.08)
    skyline(ctx, rng, 1990, 1.15, 0.06, 110, 150)
    p, road, rh = street(ctx, rng, 1990, 120, 1.15, 0.05)
    traffic(ctx, p, rng, road, rh, 1.15)
    # square with trees at the bottom of the city
    p = park(ctx, rng, 2110, 130, 1.0, 0.05)
    for tx in range(40, W, 120):
        tree(ctx, p, tx + rng.uniform(-10, 10), 2205 + rng.uniform(-6, 6), 0.95, rng)
    for bx in (240, 700, 1000):
        bench(ctx, p, bx, 2230, 1.0)
    underground(ctx, rng, 2240)
    turf = [(x, 2240 + 5 * math.sin(x / 23.0) + 3 * math.sin(x / 7.0)) for x in range(-10, W + 20, 10)]
    fill(ctx, lambda: (p_poly(ctx, [(-10, 2228)] + turf + [(W + 20, 2228)])), rgb('#588c4d'))
    stroke(ctx, lambda: p_poly(ctx, turf, close=False), mix(BG_INK, HAZE, 0.1), 2.2)
    return soften(surface_rgb(surf))


def defeat():
    rng = random.Random(404)
    w, h = 800, 600
    surf, ctx = canvas(w, h)
    fill(ctx, lambda: ctx.rectangle(0, 0, w, h),
         lin(0, 0, 0, h, [(0, rgb('#1f1420')), (0.45, rgb('#5a1e24')), (0.75, rgb('#8a3a2e')), (1, rgb('#3a2a2c'))]))
    # a dim red sun sinking into smog
    fill(ctx, lambda: p_circle(ctx, 560, 330, 170), rad(560, 330, 20, 170, [(0, rgb('#e0603a', 0.7)), (1, rgb('#d0503a', 0))]))
    fill(ctx, lambda: p_circle(ctx, 560, 330, 50), rgb('#c4503a'))
    # grey smog bands
    for k in range(7):
        yy = 120 + k * 55 + rng.uniform(-10, 10)
        fill(ctx, lambda: p_ellipse(ctx, rng.uniform(100, 700), yy, rng.uniform(250, 420), rng.uniform(14, 26)),
             rgb('#6a5a60', 0.25))
    # looming viruses in the sky, big and dim
    for cx, cy, s, which, a in ((120, 110, 3.4, img_sprites.virus, 0.55), (690, 120, 2.8, img_sprites.virus2, 0.5),
                                (420, 60, 1.6, img_sprites.virus, 0.35), (300, 200, 1.1, img_sprites.virus2, 0.35)):
        ctx.push_group()
        which(ctx, cx, cy, s)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(a)
    fill(ctx, lambda: ctx.rectangle(0, 0, w, h), rgb('#3a0a14', 0.25))
    # drifting spores
    for _ in range(45):
        sx, sy, r = rng.uniform(0, w), rng.uniform(20, 420), rng.uniform(1.5, 4)
        fill(ctx, lambda: p_circle(ctx, sx, sy, r * 2.5), rad(sx, sy, 0, r * 2.5, [(0, rgb('#b8e05a', 0.35)), (1, rgb('#b8e05a', 0))]))
        fill(ctx, lambda: p_circle(ctx, sx, sy, r * 0.6), rgb('#c8e87a', 0.6))
    # dead city skyline
    for layer, (base, col, hmin, hmax, lit) in enumerate(((480, rgb('#2d2230'), 70, 170, 0.05),
                                                         (550, rgb('#1a1420'), 50, 140, 0.08))):
        x = -20
        while x < w + 20:
            bw = rng.uniform(40, 90)
            bh = rng.uniform(hmin, hmax)
            top = base - bh
            fill(ctx, lambda: ctx.rectangle(x, top, bw, h - top), col)
            if rng.random() < 0.3:
                fill(ctx, lambda: p_poly(ctx, [(x, top), (x + bw / 2, top - 20), (x + bw, top)]), col)
            if rng.random() < 0.25:
                stroke(ctx, lambda: (ctx.move_to(x + bw / 2, top), ctx.line_to(x + bw / 2, top - 30)), col, 2)
            for wy in np.arange(top + 10, base, 16):
                for wx in np.arange(x + 6, x + bw - 8, 12):
                    if rng.random() < lit:
                        fill(ctx, lambda: ctx.rectangle(wx, wy, 6, 8), rgb('#e08a3a', 0.8))
                    elif rng.random() < 0.3:
                        fill(ctx, lambda: ctx.rectangle(wx, wy, 6, 8), rgb('#3d2c38'))
            x += bw + rng.uniform(-4, 6)
    # ground fog and a shade behind the message in the middle
    fill(ctx, lambda: ctx.rectangle(0, 480, w, 120), lin(0, 480, 0, 600, [(0, rgb('#4a3a40', 0)), (1, rgb('#4a3a40', 0.85))]))
    ctx.save()
    ctx.translate(400, 300)
    ctx.scale(340, 90)
    fill(ctx, lambda: p_circle(ctx, 0, 0, 1), rad(0, 0, 0, 1, [(0, rgb('#12080c', 0.7)), (0.6, rgb('#12080c', 0.45)), (1, rgb('#12080c', 0))]))
    ctx.restore()
    return surface_rgb(surf)
