"""The two full-screen pictures: the tall city background the levels travel
down ("fon.jpg") and the defeat picture ("meg.jpg").

The background is painted for where the game puts things (places.py works them out
from the rules and the images' sizes): each level shows rows 100*level .. +599, and
on every level the vehicles drive across screen rows 202..399, the walkers step down a
slope from row 269 to row 469 (kind 0 along the bottom edge), the office's foot is at
row 171, the mosque's at 201 and the home's and the bank's at 599.  So: sky and a far
skyline above row 262 (level 1's office stands just below it), a park terrace whose
stepped footways lie exactly where the first levels' walkers stand, the old town's wall
at its foot, and below it the city's streets (img_town.py) down to the metro square
under the last levels' home and bank.  It is kept
softer and less saturated than the sprites so they read on top of it, and painted in
mid and deep tones, as the game writes white text straight onto it.
"""
import math
import random

import numpy as np

import img_sprites
import img_town
import places
from img_kit import (TAU, rgb, mix, lighter, darker, alpha, canvas, surface_rgb, p_ellipse,
                     p_circle, p_rrect, p_poly, p_arch, lin, rad, fill, stroke, solid,
                     clipped)

W, H = 1200, 2600
SIZES = {'fon.jpg': (W, H)}
HORIZON = 262           # the far skyline's foot: level 1's office stands just below it
BUSHES = [rgb('#4f8a45'), rgb('#5a9a4a'), rgb('#467f4a')]
FLOWERS = [rgb('#e86a7a'), rgb('#f0c04a'), rgb('#c07ad8'), rgb('#f4f0e6')]
FOOT_ABOVE, FOOT_BELOW = 17, 7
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
    fill(ctx, lambda: ctx.rectangle(0, 0, W, HORIZON + 40),
         lin(0, 0, 0, HORIZON, [(0, rgb('#1f5aa8')), (0.45, rgb('#2f72bd')), (0.75, rgb('#3f80c0')), (1, HAZE)]))
    # small clouds in rows 100*k + 50 .. 100, clear of the status bar of every level; the
    # rows above 100 show only on the level screens, above their message
    spots = [(330, 66, 0.55, 1.3), (40, 40, 0.4, 1.0), (600, 30, 0.38, 1.2), (120, 171, 0.45, 1.2),
             (700, 171, 0.42, 1.0), (1080, 171, 0.45, 1.0), (430, 176, 0.35, 1.1)]
    # the level and win screens show the top-left 800 x 600 of the picture: a sky with
    # balloons and a flock of gulls over the city
    reward_sun(ctx)
    for x, y, s, stretch in spots:
        cloud(ctx, x, y, s, rng, stretch)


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
    """What the level and win screens show above the city: balloons and gulls in the sky,
    clear of every level's status bar (the rows 100*k .. +31)."""
    for x, y, cols in ((92, 212, (rgb('#e8453c'), rgb('#ffd23f'))),
                       (560, 160, (rgb('#1fb5a8'), rgb('#f5f1e6'))),
                       (768, 70, (rgb('#8a4fd8'), rgb('#ff9f1c')))):
        balloon(ctx, x, y, cols)
    for dx, dy, s, flap in ((0, 0, 1.2, 0.3), (22, -9, 1.0, 1.0), (40, 4, 1.1, 0.0), (60, -6, 0.9, 0.8),
                            (-20, 10, 0.9, 0.6)):
        gull(ctx, 230 + dx, 162 + dy, s, flap)
    for dx, dy, s, flap in ((0, 0, 1.0, 0.5), (18, 7, 0.85, 1.0)):
        gull(ctx, 430 + dx, 150 + dy, s, flap)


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


# ------------------------------------------------------------------ the ground
PAVING = rgb('#8e8a80')     # footways and the square: a warm grey, told apart from the asphalt and
                            # deep enough for the status bar's white numbers over it


def terrace(ctx, rng, top, bottom):
    """A park on a terrace below the skyline: lawn, trees along its back edge, flower
    beds, benches and a fountain between the footways, a kerb and a pavement at its foot."""
    p = Painter(ctx, 0.12, lw=1.8)
    p.fill(lambda: ctx.rectangle(0, top, W, bottom - top),
           lin(0, top, 0, bottom, [(0, p.c(rgb('#5f9456'))), (1, p.c(rgb('#5b914f')))]))
    p.line(lambda: (ctx.move_to(0, top), ctx.line_to(W, top)), BG_INK, 2)
    for _ in range(int(W * (bottom - top) / 700)):
        gx, gy = rng.uniform(0, W), rng.uniform(top + 6, bottom - 2)
        p.line(lambda: (ctx.move_to(gx, gy), ctx.line_to(gx - 2, gy - 5), ctx.move_to(gx, gy), ctx.line_to(gx + 2, gy - 6)),
               rgb('#477a3d'), 1.2)
    for tx in range(-10, W + 40, 58):
        tree(ctx, p, tx + rng.uniform(-8, 8), top + 22 + rng.uniform(-3, 5), 0.62, rng)
    return p


def footway_centre(level, x):
    """The row of the picture under the feet of a walker of kinds 1 and 2 at the picture's
    column x, at this level: the line it steps down along."""
    left = places.fon_left(SIZES)
    pts, _ = places.walker_feet(SIZES)
    (x0, y0), (x1, y1) = pts[0], pts[-1]
    return places.slice_top(level) + y0 + (x - left - x0) * (y1 - y0) / (x1 - x0)


def footways(ctx):
    """A stepped footway under the walkers of every level, across the park and the avenue:
    one tread for each place the game stands a walker at, each a step lower than the last."""
    left = places.fon_left(SIZES)
    edge = mix(BG_INK, rgb('#4b4f58'), 0.3)
    for level in places.LEVELS:
        top = places.slice_top(level)
        treads = [(x0 + left, x1 + left, row + top) for x0, x1, row in places.walker_treads(before=7, after=6)]

        def outline():
            for x0, x1, y in treads:
                ctx.line_to(x0, y - FOOT_ABOVE)
                ctx.line_to(x1, y - FOOT_ABOVE)
            for x0, x1, y in reversed(treads):
                ctx.line_to(x1, y + FOOT_BELOW)
                ctx.line_to(x0, y + FOOT_BELOW)
            ctx.close_path()
        solid(ctx, lambda: (ctx.new_path(), outline()), PAVING, 1.8, edge)
        # a low bush on every third step's far edge, some in flower
        for i, (x0, x1, y) in enumerate(treads):
            if (i + level) % 3 == 0:
                bx, by = x0 + 12 + (level * 7 + i * 5) % 16, y - FOOT_ABOVE - 2
                solid(ctx, lambda: (p_circle(ctx, bx - 5, by - 3, 4.5), p_circle(ctx, bx + 1, by - 6, 5.5),
                                    p_circle(ctx, bx + 6, by - 3, 4.5)), BUSHES[(level + i) % len(BUSHES)], 1.4, edge)
                if (i // 2 + level) % 3 == 0:
                    for dx, dy in ((-4, -5), (2, -8), (5, -4)):
                        fill(ctx, lambda: p_circle(ctx, bx + dx, by + dy, 1.3), FLOWERS[(level + i + dx) % len(FLOWERS)])
        for x0, x1, y in treads:
            # each step's front: a darker lip along the tread's near edge and the riser where
            # the next step drops
            fill(ctx, lambda: ctx.rectangle(x0, y + FOOT_BELOW - 4, x1 - x0, 3.2), darker(PAVING, 0.25))
            stroke(ctx, lambda: (ctx.move_to(x1, y - FOOT_ABOVE + 1), ctx.line_to(x1, y + FOOT_BELOW)), darker(PAVING, 0.3), 1.4)
            xj = (x0 + x1) / 2
            stroke(ctx, lambda: (ctx.move_to(xj, y - FOOT_ABOVE + 1), ctx.line_to(xj - 1, y + FOOT_BELOW - 4)),
                   darker(PAVING, 0.12), 1)


# ------------------------------------------------------------------ compose
def soften(arr, sat=0.82):
    """Pull saturation down so the sprites stand out on top."""
    f = arr.astype(np.float32)
    grey = f.mean(axis=2, keepdims=True)
    f = grey + (f - grey) * sat
    return np.clip(f + 0.5, 0, 255).astype(np.uint8)


def background():
    """The city from its sky down to the metro square at its foot.  Rows 0 .. HORIZON are
    sky and the far skyline; below, a park terrace carries the first levels' walkers down
    to the old town's wall, and from the wall's foot the city's streets run under every row
    a vehicle can drive on from level 3 to level 19, a different place every two levels or
    so (img_town.py), down to the metro square under the last levels' home and bank (see
    places.py for where the game puts them)."""
    rng = random.Random(1903)
    surf, ctx = canvas(W, H)
    ctx.set_line_join(1)
    sky(ctx, rng)
    skyline(ctx, rng, HORIZON - 40, 0.5, 0.62, 120, 300, landmarks=[(300, 50, 170, tv_tower)])
    skyline(ctx, rng, HORIZON, 0.6, 0.45, 70, 170, landmarks=[(820, 100, 90, mosque_bg)])
    reward_sky(ctx)    # the balloons and gulls fly in front of the city
    p = terrace(ctx, rng, HORIZON, img_town.WALL_FOOT)
    # between the footways of levels 1 and 2 and above the first: a fountain, benches and
    # flower beds, each clear of the footways
    fountain(ctx, p, 640, footway_centre(1, 640) - 52, 0.8)
    for bx in (300, 930):
        bench(ctx, p, bx, footway_centre(1, bx + 20) - FOOT_ABOVE - 4, 0.9)
    for fx in (420, 760, 1080):
        flowerbed(ctx, p, fx, footway_centre(1, fx) + 52, 0.9, rng)
    street = Painter(ctx, 0.0, lw=1.6)
    img_town.city(ctx, rng, lambda x, foot: tree(ctx, street, x, foot, 0.9, rng))
    # the park's paths end at the wall's gates, where the streets begin
    clipped(ctx, lambda: ctx.rectangle(0, 0, W, img_town.WALL_FOOT), lambda: footways(ctx))
    img_town.city_wall(ctx, rng)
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
