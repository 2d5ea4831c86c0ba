"""The city below the park: the ground the levels from 3 to 19 play on, from the old
town's wall down to the metro square.

Every level shows the picture's rows 100 * level onward, and its vehicles' wheels roll
on screen rows 261 .. 399, so every row from the wall's foot to the metro square lies
under some level's wheels: the ground there is all street, and what tells one place
from the next is what it is paved with and painted with.  Nothing stands up in it (at
some level a vehicle would drive through it), and a line across the street lies only
at a row 100 * k + 9 .. 54: there it runs behind a building's foot at every level
(the office's foot is at screen row 171, the mosque's at 201, the home's and the
bank's at 599) and never under it.  What is painted in the street's own direction
(crossings, arrows, bays, medallions) lies in the two columns no building stands in
at any level: screen columns 170 .. 289 and 510 .. 629 (`CORRIDORS`).

From the top, each place about two levels deep:
  the old town (İçərişəhər): its wall and gates, then sandstone setts with gutters
  the sea boulevard: light granite slabs, bands of wave mosaic, a cycle lane
  the avenues of the centre: asphalt, lanes, crossings, arrows, a tram line
  the bazaar: brick paving in a basket weave, granite bands, star medallions
  the station square: concrete plates, double yellow lines, taxi bays
  the port: worn concrete, rails set in it, hazard hatching, berth numbers
  the metro square at the foot, with the station's entrance
"""
import math

from img_kit import (rgb, mix, lighter, darker, alpha, p_ellipse, p_circle, p_rrect, p_poly,
                     p_arch, fill, stroke, solid, clipped)

W = 1200
LEFT = 200                 # the picture's column under the play screen's column 0
WALL_TOP, WALL_FOOT = 448, 500
CITY_TOP = WALL_FOOT
METRO_TOP = 2330           # below the last level's wheels (row 2299)
H = 2600
INK = rgb('#2b2838')
LINE_ROW = 30              # painted lines lie at rows 100 * k + LINE_ROW
# The screen columns no building stands in at any level (170 .. 289 and 510 .. 629), less
# a margin beside the buildings, as the picture's columns.
CORRIDORS = ((LEFT + 186, LEFT + 274), (LEFT + 526, LEFT + 614))
# (top, place): each place runs down to the next one's top
PLACES = ((CITY_TOP, 'old town'), (930, 'boulevard'), (1230, 'avenue'), (1530, 'bazaar'),
          (1830, 'station'), (2030, 'port'), (METRO_TOP, 'metro'))
PAINT = rgb('#dcdad2')     # white road paint, worn
YELLOW_PAINT = rgb('#d9b64a')


def line_rows(top, bottom):
    first = (top // 100) * 100 + LINE_ROW
    return [y for y in range(first, bottom, 100) if top < y < bottom]


def rect(ctx, x, y, w, h):
    return lambda: ctx.rectangle(x, y, w, h)


# ------------------------------------------------------------------ surfaces
def setts(ctx, rng, top, bottom, tones, joint, sw=(11, 16), sh=9):
    """Rows of small rounded stones, each row half a stone along from the last."""
    fill(ctx, rect(ctx, 0, top, W, bottom - top), joint)
    for k, y in enumerate(range(top, bottom, sh)):
        x = -(k % 2) * 7.0
        while x < W:
            cw = rng.uniform(*sw)
            fill(ctx, lambda: p_rrect(ctx, x + 1, y + 1, cw - 2, sh - 2, 2.5), rng.choice(tones))
            x += cw


def slabs(ctx, rng, top, bottom, sw, sh, tones, joint, shift=0.5):
    fill(ctx, rect(ctx, 0, top, W, bottom - top), joint)
    for k, y in enumerate(range(top, bottom, sh)):
        x = -((k * shift) % 1) * sw
        while x < W:
            fill(ctx, rect(ctx, x + 1, y + 1, sw - 2, sh - 2), rng.choice(tones))
            x += sw


def basket_weave(ctx, rng, top, bottom, tones, joint, cell=24):
    fill(ctx, rect(ctx, 0, top, W, bottom - top), joint)
    for j, y in enumerate(range(top, bottom, cell)):
        for i, x in enumerate(range(0, W, cell)):
            across = (i + j) % 2 == 0
            for n in range(3):
                t = rng.choice(tones)
                if across:
                    fill(ctx, rect(ctx, x + 1, y + 1 + n * cell / 3, cell - 2, cell / 3 - 2), t)
                else:
                    fill(ctx, rect(ctx, x + 1 + n * cell / 3, y + 1, cell / 3 - 2, cell - 2), t)


def asphalt(ctx, rng, top, bottom, base):
    fill(ctx, rect(ctx, 0, top, W, bottom - top), base)
    for _ in range(int(W * (bottom - top) / 260)):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        fill(ctx, lambda: p_circle(ctx, x, y, rng.uniform(0.6, 1.4)),
             lighter(base, 0.12) if rng.random() < 0.5 else darker(base, 0.12))
    # patches where the street was dug up and laid again
    for _ in range(int((bottom - top) / 40)):
        x, y = rng.uniform(-40, W), rng.uniform(top, bottom - 30)
        w, h = rng.uniform(40, 140), rng.uniform(16, 34)
        solid(ctx, lambda: p_rrect(ctx, x, y, w, h, 3), mix(base, rgb('#55585e'), rng.uniform(0.3, 0.8)), 1.0,
              darker(base, 0.25))


def cracks(ctx, rng, top, bottom, col, n):
    for _ in range(n):
        x, y = rng.uniform(0, W), rng.uniform(top + 4, bottom - 4)
        pts = [(x, y)]
        for _ in range(rng.randint(3, 6)):
            x, y = x + rng.uniform(4, 12), y + rng.uniform(-4, 4)
            pts.append((x, min(max(y, top + 2), bottom - 2)))
        stroke(ctx, lambda: p_poly(ctx, pts, close=False), col, 1.0)


def manholes(ctx, rng, top, bottom, n, base):
    for _ in range(n):
        x, y = rng.uniform(30, W - 30), rng.uniform(top + 10, bottom - 10)
        solid(ctx, lambda: p_ellipse(ctx, x, y, 12, 5), darker(base, 0.18), 1.2, darker(base, 0.45))
        for d in (-5, 0, 5):
            stroke(ctx, lambda: (ctx.move_to(x - 7 + abs(d) * 0.5, y + d * 0.6), ctx.line_to(x + 7 - abs(d) * 0.5, y + d * 0.6)),
                   darker(base, 0.4), 0.9)


def in_corridors(rng, per, f):
    for x0, x1 in CORRIDORS:
        for _ in range(per):
            f(x0, x1)


# ------------------------------------------------------------------ the old town
def city_wall(ctx, rng):
    """The old town's wall across the foot of the park, its gates where the park's paths
    lead through it (and the left one where level 3's office stands)."""
    wall, shade = rgb('#b39a74'), rgb('#9c8562')
    gates = ((LEFT - 10, LEFT + 180), (LEFT + 352, LEFT + 548))
    pieces = []
    x = -20
    for g0, g1 in gates + ((W + 20, W + 20),):
        pieces.append((x, g0))
        x = g1
    for x0, x1 in pieces:
        if x1 - x0 < 10:
            continue

        def body():
            ctx.rectangle(x0, WALL_TOP + 10, x1 - x0, WALL_FOOT - WALL_TOP - 10)
            for mx in range(int(x0), int(x1) - 8, 16):
                ctx.rectangle(mx, WALL_TOP, 9, 11)

        fill(ctx, body, wall)
        for y in range(int(WALL_TOP + 16), WALL_FOOT - 2, 8):
            off = (y // 8) % 2 * 9
            stroke(ctx, lambda: (ctx.move_to(x0, y), ctx.line_to(x1, y)), shade, 1.0)
            for bx in range(int(x0) + off, int(x1), 18):
                stroke(ctx, lambda: (ctx.move_to(bx, y), ctx.line_to(bx, y + 8)), shade, 1.0)
        fill(ctx, rect(ctx, x0, WALL_FOOT - 6, x1 - x0, 6), darker(wall, 0.2))
        stroke(ctx, body, INK, 1.8)
        # a round tower at each end of the piece, none beyond the picture
        for tx in (x0 + 14, x1 - 14):
            if -10 < tx < W + 10:
                tower(ctx, tx, wall, shade)
    # the gates' arches over the paths, one pair of pillars each
    for g0, g1 in gates:
        for px in (g0 + 4, g1 - 4):
            if 0 < px < W:
                solid(ctx, rect(ctx, px - 6, WALL_TOP - 8, 12, WALL_FOOT - WALL_TOP + 8), wall, 1.6, INK)
                solid(ctx, lambda: p_poly(ctx, [(px - 8, WALL_TOP - 8), (px, WALL_TOP - 18), (px + 8, WALL_TOP - 8)]),
                      rgb('#7a8f86'), 1.4, INK)


def tower(ctx, x, wall, shade):
    top = WALL_TOP - 14

    def body():
        ctx.rectangle(x - 16, top + 10, 32, WALL_FOOT - top - 10)
        for mx in (x - 16, x - 5, x + 6):
            ctx.rectangle(mx, top, 9, 11)
    fill(ctx, body, wall)
    fill(ctx, rect(ctx, x + 6, top + 11, 10, WALL_FOOT - top - 12), shade)
    solid(ctx, lambda: p_arch(ctx, x - 4, top + 20, 8, 14), rgb('#4a4350'), 1.0, INK)
    stroke(ctx, body, INK, 1.8)


def old_town(ctx, rng, top, bottom):
    tones = [rgb('#a39277'), rgb('#9b8a6f'), rgb('#ab9a7e'), rgb('#948468'), rgb('#a8967a'), rgb('#9e8b73')]
    setts(ctx, rng, top, bottom, tones, rgb('#6e6455'))
    # here and there a stone laid darker, and weeds between the setts
    for _ in range(int((bottom - top) * W / 900)):
        x, y = rng.uniform(0, W), rng.uniform(top + 16, bottom)
        fill(ctx, lambda: p_rrect(ctx, x, y, 11, 6, 2.5), rgb('#857560'))
    for _ in range(int((bottom - top) * W / 3000)):
        x, y = rng.uniform(0, W), rng.uniform(top + 16, bottom)
        stroke(ctx, lambda: (ctx.move_to(x, y), ctx.line_to(x - 2, y - 4), ctx.move_to(x, y), ctx.line_to(x + 2, y - 5)),
               rgb('#6f8a4e'), 1.2)
    # the wall's foot: a strip of larger stones along it
    slabs(ctx, rng, top, top + 14, 26, 14, [rgb('#a8997f'), rgb('#9e8f76')], rgb('#6e6455'))
    # across the lanes a gutter, a band of flagstones or nothing, in turn
    for i, y in enumerate(line_rows(top + 20, bottom)):
        if i % 3 == 0:
            gutter(ctx, rng, y)
        elif i % 3 == 1:
            slabs(ctx, rng, y - 12, y + 12, 34, 12, [rgb('#b2a285'), rgb('#aa9a7d'), rgb('#b8a88b')], rgb('#7a6e5c'))
    # eight-pointed stars laid in darker stone, in the streets' free columns
    for cy in range(top + 70, bottom - 40, 130):
        for k, (x0, x1) in enumerate(CORRIDORS):
            if (cy // 130 + k) % 2 == 0:
                star_inlay(ctx, (x0 + x1) / 2, cy + rng.uniform(-10, 10), 32, rgb('#7a6a58'), rgb('#c2b08f'), rgb('#9c7462'))


def gutter(ctx, rng, y):
    """A shallow channel of dark granite setts across the street."""
    fill(ctx, rect(ctx, 0, y - 6, W, 12), rgb('#5b554d'))
    for row in (y - 6, y):
        x = rng.uniform(-8, 0)
        while x < W:
            fill(ctx, lambda: p_rrect(ctx, x + 0.8, row + 0.8, 7.4, 4.4, 1.5),
                 rng.choice([rgb('#706a61'), rgb('#6a645b'), rgb('#77716a')]))
            x += 9


def star_inlay(ctx, cx, cy, r, dark, light, ring=None):
    """The eight-pointed star of two squares laid in stone or tile, inside a ring."""
    solid(ctx, lambda: p_circle(ctx, cx, cy, r + 5), ring or light, 1.2, darker(dark, 0.3))

    def square(turn, k):
        p_poly(ctx, [(cx + k * math.cos(turn + a * math.pi / 2), cy + k * math.sin(turn + a * math.pi / 2))
                     for a in range(4)])

    def star(k):
        square(0, k)
        square(math.pi / 4, k)
    ctx.save()
    ctx.set_fill_rule(0)     # the union of the two squares
    solid(ctx, lambda: (square(0, r), square(math.pi / 4, r)), dark, 1.2, darker(dark, 0.3))
    ctx.restore()
    ctx.save()
    ctx.set_fill_rule(0)
    solid(ctx, lambda: (square(0, r * 0.55), square(math.pi / 4, r * 0.55)), light, 1.0, darker(dark, 0.3))
    ctx.restore()
    fill(ctx, lambda: p_circle(ctx, cx, cy, r * 0.16), dark)


# ------------------------------------------------------------------ the sea boulevard
def boulevard(ctx, rng, top, bottom):
    tones = [rgb('#b0aa9c'), rgb('#aaa496'), rgb('#b5afa1'), rgb('#a49e91')]
    slabs(ctx, rng, top, bottom, 60, 30, tones, rgb('#857f74'), 0.5)
    rows = line_rows(top, bottom)
    for i, y in enumerate(rows):
        if i % 3 == 1:
            cycle_lane(ctx, rng, y)
        else:
            waves(ctx, y, i)
    # round drains with their covers
    manholes(ctx, rng, top, bottom, 8, rgb('#aaa496'))


def waves(ctx, y, phase):
    """A band of wave mosaic, the sea laid in stone."""
    fill(ctx, rect(ctx, 0, y - 11, W, 22), rgb('#6f8f9c'))
    for dy, col in ((-4, rgb('#3f6678')), (4, rgb('#dfe4e2'))):
        def wave():
            ctx.move_to(-20, y + dy)
            for x in range(-20, W + 40, 40):
                ctx.curve_to(x + 10, y + dy - 7, x + 20, y + dy - 7, x + 20, y + dy)
                ctx.curve_to(x + 20, y + dy + 5, x + 30, y + dy + 5, x + 40, y + dy)
        stroke(ctx, wave, col, 3.2)
    for dy in (-11, 11):
        stroke(ctx, lambda: (ctx.move_to(0, y + dy), ctx.line_to(W, y + dy)), rgb('#5d6a70'), 1.6)


def cycle_lane(ctx, rng, y):
    fill(ctx, rect(ctx, 0, y - 12, W, 24), rgb('#7d8a86'))
    for dy in (-12, 12):
        stroke(ctx, lambda: (ctx.move_to(0, y + dy), ctx.line_to(W, y + dy)), PAINT, 2.0)
    for x0, x1 in CORRIDORS:
        bike(ctx, (x0 + x1) / 2, y, PAINT)


def bike(ctx, cx, cy, col):
    for dx in (-10, 10):
        stroke(ctx, lambda: p_circle(ctx, cx + dx, cy + 2, 6), col, 1.8)
    stroke(ctx, lambda: p_poly(ctx, [(cx - 10, cy + 2), (cx - 2, cy - 6), (cx + 6, cy - 6), (cx + 10, cy + 2),
                                     (cx, cy + 2), (cx - 2, cy - 6)], close=False), col, 1.6)
    stroke(ctx, lambda: (ctx.move_to(cx + 6, cy - 6), ctx.line_to(cx + 5, cy - 9)), col, 1.6)


# ------------------------------------------------------------------ the avenues
def avenue(ctx, rng, top, bottom):
    base = rgb('#4d5159')
    asphalt(ctx, rng, top, bottom, base)
    cracks(ctx, rng, top, bottom, darker(base, 0.3), 30)
    rows = line_rows(top, bottom)
    for i, y in enumerate(rows):
        if i == 1:
            tram_rails(ctx, y, rgb('#3e4148'))
        else:
            off = rng.uniform(0, 90)
            for x in range(-90, W, 90):
                fill(ctx, rect(ctx, x + off, y - 2, 46, 4), PAINT)
    # the bus lane at the top, its word in the left free column; a crossing below it over
    # two lanes and the tram line; in the right one the lanes' arrows and a crossing
    (l0, l1), (r0, r1) = CORRIDORS
    paint_text(ctx, 'AVTOBUS', (l0 + l1) / 2, top + 56, 17, PAINT)
    crossing(ctx, l0 + 4, l1 - 4, rows[0] + 8, rows[0] + 192)
    arrow(ctx, r0 + 22, top + 50, -1)
    arrow(ctx, r0 + 22, rows[0] + 50, 1)
    crossing(ctx, r0 + 4, r1 - 4, rows[1] + 8, rows[1] + 92)
    manholes(ctx, rng, top, bottom, 10, base)


def crossing(ctx, x0, x1, y0, y1):
    for y in range(int(y0), int(y1) - 6, 16):
        fill(ctx, rect(ctx, x0, y, x1 - x0, 8), PAINT)


def arrow(ctx, x, y, way):
    if way > 0:
        pts = [(x, y - 2.5), (x + 40, y - 2.5), (x + 40, y - 8), (x + 60, y), (x + 40, y + 8), (x + 40, y + 2.5), (x, y + 2.5)]
    else:
        pts = [(x + 60, y - 2.5), (x + 20, y - 2.5), (x + 20, y - 8), (x, y), (x + 20, y + 8), (x + 20, y + 2.5), (x + 60, y + 2.5)]
    fill(ctx, lambda: p_poly(ctx, pts), alpha(PAINT, 0.9))


def tram_rails(ctx, y, base):
    for dy in (-9, 9):
        fill(ctx, rect(ctx, 0, y + dy - 3, W, 6), darker(base, 0.1))
        stroke(ctx, lambda: (ctx.move_to(0, y + dy), ctx.line_to(W, y + dy)), rgb('#a3a5aa'), 2.2)
        stroke(ctx, lambda: (ctx.move_to(0, y + dy + 1.6), ctx.line_to(W, y + dy + 1.6)), rgb('#2d3036'), 1.0)


# ------------------------------------------------------------------ the bazaar
def bazaar(ctx, rng, top, bottom):
    tones = [rgb('#9a7866'), rgb('#916f5d'), rgb('#a07e6b'), rgb('#8c6d5d'), rgb('#a5846f')]
    basket_weave(ctx, rng, top, bottom, tones, rgb('#6a5448'))
    for y in line_rows(top, bottom):
        fill(ctx, rect(ctx, 0, y - 8, W, 16), rgb('#6f6d69'))
        slabs(ctx, rng, y - 7, y + 7, 22, 7, [rgb('#8c8a85'), rgb('#84827d'), rgb('#93918b')], rgb('#6f6d69'))
        # the traders' two loading bays below the granite band
        x0, x1 = CORRIDORS[(y // 100) % 2]
        for bx0, bx1 in ((x0 + 2, (x0 + x1) / 2 - 2), ((x0 + x1) / 2 + 2, x1 - 2)):
            stroke(ctx, rect(ctx, bx0, y + 12, bx1 - bx0, 24), PAINT, 2.4)
    for cy in range(top + 80, bottom - 40, 100):
        x0, x1 = CORRIDORS[(cy // 100 + 1) % 2]
        star_inlay(ctx, (x0 + x1) / 2, cy, 30, rgb('#4d7f83'), rgb('#d7cbb4'), rgb('#9c7462'))
    cracks(ctx, rng, top, bottom, rgb('#5e5048'), 12)


# ------------------------------------------------------------------ the station square
def station(ctx, rng, top, bottom):
    tones = [rgb('#8f9090'), rgb('#949594'), rgb('#8a8b8c'), rgb('#999a98')]
    slabs(ctx, rng, top, bottom, 100, 50, tones, rgb('#6f7173'), 0.0)
    # the forecourt's granite laid in a check of light and dark plates
    for j, y in enumerate(range(top, bottom, 50)):
        for i, x in enumerate(range(0, W, 100)):
            if (i + j) % 2 == 0:
                fill(ctx, rect(ctx, x + 1, y + 1, 98, 48), rng.choice([rgb('#a29f98'), rgb('#a7a49c')]))
            else:
                fill(ctx, rect(ctx, x + 1, y + 1, 98, 48), rng.choice([rgb('#76787b'), rgb('#7b7d80')]))
    # rain stains on the plates
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        fill(ctx, lambda: p_ellipse(ctx, x, y, rng.uniform(10, 30), rng.uniform(4, 10)), rgb('#5c5f63', 0.25))
    for y in line_rows(top, bottom):
        for dy in (-4, 4):
            fill(ctx, rect(ctx, 0, y + dy - 1.5, W, 3), YELLOW_PAINT)
    # taxi bays in the free columns
    for y in line_rows(top, bottom):
        x0, x1 = CORRIDORS[(y // 100) % 2]
        stroke(ctx, lambda: p_rrect(ctx, x0 + 6, y + 14, x1 - x0 - 12, 48, 2), YELLOW_PAINT, 2.5)
        paint_text(ctx, 'TAKSİ', (x0 + x1) / 2, y + 44, 15, YELLOW_PAINT)
    manholes(ctx, rng, top, bottom, 5, rgb('#8f9090'))


def paint_text(ctx, text, cx, base, size, col):
    ctx.save()
    ctx.select_font_face('DejaVu Sans', 0, 1)
    ctx.set_font_size(size)
    ext = ctx.text_extents(text)
    ctx.move_to(cx - ext.x_advance / 2, base)
    ctx.text_path(text)
    ctx.set_source_rgba(*col)
    ctx.fill()
    ctx.restore()


# ------------------------------------------------------------------ the port
def port(ctx, rng, top, bottom):
    base = rgb('#8a8780')
    slabs(ctx, rng, top, bottom, 120, 60, [rgb('#8a8780'), rgb('#85827b'), rgb('#8f8c85')], rgb('#6c6a65'), 0.0)
    for _ in range(24):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        fill(ctx, lambda: p_ellipse(ctx, x, y, rng.uniform(8, 26), rng.uniform(4, 9)), rgb('#3c3a38', 0.3))
    # rust run off the containers
    for _ in range(30):
        x, y = rng.uniform(0, W), rng.uniform(top, bottom)
        fill(ctx, lambda: p_ellipse(ctx, x, y, rng.uniform(10, 30), rng.uniform(3, 7)), rgb('#8a5a3c', 0.35))
    cracks(ctx, rng, top, bottom, darker(base, 0.3), 20)
    rows = line_rows(top, bottom)
    for i, y in enumerate(rows):
        rails(ctx, y, i)
        # the forklifts' lane along the track, dashed in yellow
        for x in range(-((i * 37) % 60), W, 60):
            fill(ctx, rect(ctx, x, y + 20, 34, 3), YELLOW_PAINT)
    # where the containers stand: their footprints in white, in the free columns
    for i, y in enumerate(rows):
        x0, x1 = CORRIDORS[(i + 1) % 2]
        for k in range(2):
            stroke(ctx, rect(ctx, x0 + 6, y + 30 + k * 32, x1 - x0 - 12, 26), PAINT, 1.6)
    # hazard hatching where the cranes set down, berth numbers in the free columns
    for i, y in enumerate(rows):
        x0, x1 = CORRIDORS[i % 2]
        hazard(ctx, x0 + 6, y + 18, x1 - x0 - 12, 24)
        paint_text(ctx, str(3 + i), (x0 + x1) / 2, y + 82, 22, YELLOW_PAINT)


def rails(ctx, y, i):
    """A track set flush in the quay's concrete."""
    fill(ctx, rect(ctx, 0, y - 14, W, 28), rgb('#6f6c67'))
    for x in range((i * 7) % 14, W, 14):
        fill(ctx, rect(ctx, x, y - 13, 7, 26), rgb('#5d5a55'))
    for dy in (-8, 8):
        stroke(ctx, lambda: (ctx.move_to(0, y + dy), ctx.line_to(W, y + dy)), rgb('#b0b1b4'), 2.6)
        stroke(ctx, lambda: (ctx.move_to(0, y + dy + 1.8), ctx.line_to(W, y + dy + 1.8)), rgb('#3a3a3c'), 1.0)


def hazard(ctx, x, y, w, h):
    fill(ctx, rect(ctx, x, y, w, h), YELLOW_PAINT)
    clipped(ctx, rect(ctx, x, y, w, h),
            lambda: [fill(ctx, lambda: p_poly(ctx, [(x + d, y + h), (x + d + 10, y + h), (x + d + 10 + h, y), (x + d + h, y)]),
                          rgb('#34322f')) for d in range(-h, int(w) + h, 20)])
    stroke(ctx, rect(ctx, x, y, w, h), rgb('#34322f'), 1.2)


# ------------------------------------------------------------------ the metro square
def metro(ctx, rng, top, bottom, tree):
    tones = [rgb('#a09a90'), rgb('#989288'), rgb('#a59f95')]
    slabs(ctx, rng, top, bottom, 40, 40, tones, rgb('#7c776e'), 0.0)
    # a border of dark granite around a lighter field
    fill(ctx, rect(ctx, 0, top, W, 12), rgb('#6e6a63'))
    stroke(ctx, lambda: (ctx.move_to(0, top), ctx.line_to(W, top)), INK, 1.4)
    # the entrance: a pavilion with steps down, the red M on its sign
    x0, foot = LEFT + 16, 2476
    solid(ctx, rect(ctx, x0 - 8, foot - 6, 236, 12), rgb('#8a857b'), 1.4, INK)
    solid(ctx, rect(ctx, x0, foot - 70, 220, 64), rgb('#c7bfae'), 1.8, INK)
    solid(ctx, lambda: p_poly(ctx, [(x0 - 14, foot - 70), (x0 + 234, foot - 70), (x0 + 220, foot - 90), (x0, foot - 90)]),
          rgb('#5f7a8c'), 1.8, INK)
    for k in range(3):
        ax = x0 + 24 + k * 62
        solid(ctx, lambda: p_arch(ctx, ax, foot - 58, 48, 52), rgb('#3a3f4a'), 1.6, INK)
        for s in range(4):
            stroke(ctx, lambda: (ctx.move_to(ax + 4, foot - 30 + s * 7), ctx.line_to(ax + 44, foot - 30 + s * 7)),
                   rgb('#6b707a'), 1.4)
    sx = x0 + 110
    solid(ctx, lambda: p_rrect(ctx, sx - 20, foot - 122, 40, 30, 4), rgb('#f4f1ea'), 1.8, INK)
    paint_text(ctx, 'M', sx, foot - 99, 24, rgb('#d23a3a'))
    stroke(ctx, lambda: (ctx.move_to(sx, foot - 92), ctx.line_to(sx, foot - 90)), INK, 2)
    # trees in round planters, clear of the home and the bank
    for tx in (LEFT + 560, LEFT + 1060):
        solid(ctx, lambda: p_ellipse(ctx, tx, 2452, 24, 8), rgb('#8b7a62'), 1.4, INK)
        tree(tx, 2452)


PAINTERS = {'old town': old_town, 'boulevard': boulevard, 'avenue': avenue, 'bazaar': bazaar,
            'station': station, 'port': port}


def city(ctx, rng, tree):
    """Everything from the wall's foot down; tree(x, foot) plants one of the park's trees."""
    for (top, name), (bottom, _) in zip(PLACES, PLACES[1:]):
        PAINTERS[name](ctx, rng, top, bottom)
    metro(ctx, rng, METRO_TOP, H, tree)
    for (top, name) in PLACES[1:]:
        threshold(ctx, rng, top)


def threshold(ctx, rng, y):
    """Where one place's paving meets the next: a band of granite setts laid across the
    street, as at a junction, so neither paving ends in a bare seam."""
    fill(ctx, rect(ctx, 0, y - 10, W, 20), rgb('#64625e'))
    for row in (y - 10, y - 3, y + 4):
        x = rng.uniform(-10, 0)
        while x < W:
            w = rng.uniform(9, 13)
            fill(ctx, lambda: p_rrect(ctx, x + 0.8, row + 0.8, w - 1.6, 5.4, 1.5),
                 rng.choice([rgb('#7d7b76'), rgb('#76746f'), rgb('#85837d'), rgb('#6f6d68')]))
            x += w
    for dy in (-10, 10):
        stroke(ctx, lambda: (ctx.move_to(0, y + dy), ctx.line_to(W, y + dy)), darker(rgb('#64625e'), 0.3), 1.2)
