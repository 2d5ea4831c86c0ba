"""Buildings and vehicles.

Every building leaves the block of 134 x 30 pixels at its top-left corner
empty: the game writes the building's caption there.
"""
import math

from img_kit import (INK, WHITE, RED, GOLD, YELLOW, GLASS, rgb, lighter, darker, p_ellipse,
                     p_circle, p_rrect, p_poly, p_smooth, p_arch, lin, fill, stroke, solid, shaded,
                     clipped, shine, manat, set_col)

LW = 2.6


# ------------------------------------------------------------------ parts
def window(ctx, x, y, w, h, glass=GLASS, frame=WHITE, lw=1.8, cross=True, lit=False):
    solid(ctx, lambda: p_rrect(ctx, x - 1.5, y - 1.5, w + 3, h + 3, 1.5), frame, lw)
    g = rgb('#ffd66b') if lit else glass
    fill(ctx, lambda: p_rrect(ctx, x, y, w, h, 0.5), lin(x, y, x + w, y + h, [(0, lighter(g, 0.25)), (1, darker(g, 0.15))]))
    clipped(ctx, lambda: p_rrect(ctx, x, y, w, h, 0.5),
            lambda: fill(ctx, lambda: p_poly(ctx, [(x + w * 0.2, y), (x + w * 0.5, y), (x, y + h * 0.7), (x, y + h * 0.35)]),
                         rgb('#ffffff', 0.35)))
    if cross:
        stroke(ctx, lambda: (ctx.move_to(x + w / 2, y), ctx.line_to(x + w / 2, y + h),
                             ctx.move_to(x, y + h / 2), ctx.line_to(x + w, y + h / 2)), frame, 1.4)
    stroke(ctx, lambda: p_rrect(ctx, x, y, w, h, 0.5), INK, 1.2)


def arch_window(ctx, x, y, w, h, glass=rgb('#3f9bd4'), frame=WHITE):
    solid(ctx, lambda: p_arch(ctx, x - 1.6, y - 1.6, w + 3.2, h + 1.6), frame, 1.8)
    fill(ctx, lambda: p_arch(ctx, x, y, w, h), lin(x, y, x, y + h, [(0, lighter(glass, 0.3)), (1, darker(glass, 0.2))]))
    stroke(ctx, lambda: (ctx.move_to(x + w / 2, y), ctx.line_to(x + w / 2, y + h)), frame, 1.2)
    stroke(ctx, lambda: p_arch(ctx, x, y, w, h), INK, 1.1)


def ground_strip(ctx, x, y, w, h, col=rgb('#a7adb8')):
    solid(ctx, lambda: p_rrect(ctx, x, y, w, h, 2), col, 2.0)
    stroke(ctx, lambda: (ctx.move_to(x + 3, y + 1.8), ctx.line_to(x + w - 3, y + 1.8)), lighter(col, 0.4), 1.2)


def bush(ctx, x, y, r, col=rgb('#3fae4a')):
    def p():
        for dx, dy, rr in ((-r * 0.8, 0, r * 0.7), (0, -r * 0.35, r * 0.85), (r * 0.8, 0, r * 0.7)):
            p_circle(ctx, x + dx, y + dy, rr)
    stroke(ctx, p, INK, 2 * 2.0)
    fill(ctx, p, col)
    shine(ctx, x - r * 0.3, y - r * 0.6, r * 0.35, r * 0.18, 0.35)
    for dx, dy in ((-r * 0.6, r * 0.1), (r * 0.3, -r * 0.2), (r * 0.9, r * 0.2)):
        fill(ctx, lambda: p_circle(ctx, x + dx, y + dy, 1.2), rgb('#ff6f91'))


def crescent(ctx, cx, cy, r, col=GOLD, lw=1.4):
    def p():
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc_negative(cx + r * 0.45, cy - r * 0.2, r * 0.82, 0, -2 * math.pi)
    ctx.save()
    ctx.set_fill_rule(0)
    ctx.new_path()
    p_circle(ctx, cx, cy, r)
    ctx.new_sub_path()
    ctx.arc_negative(cx + r * 0.45, cy - r * 0.2, r * 0.8, 0, -2 * math.pi)
    set_col(ctx, col)
    ctx.fill_preserve()
    set_col(ctx, INK)
    ctx.set_line_width(lw)
    ctx.stroke()
    ctx.restore()


# ------------------------------------------------------------------ ground
PLINTH = 13        # rows at the bottom of a building sprite that hold its ground
PLINTH_SINK = 5    # how far the building's own base strip sits into the plinth's top


def plinth(ctx, w, h, kind):
    """The ground a building stands on, flush with the sprite's bottom edge: a paved stone
    slab ('pave') or a lawn on a bank of earth ('lawn'), two pixels in from the sides."""
    x0, x1 = 3.2, w - 3.2
    top = h - PLINTH + 1.2
    if kind == 'lawn':
        upper, front = rgb('#5cbf4a'), rgb('#8a5a36')
    else:
        upper, front = rgb('#d5d8e0'), rgb('#8b92a4')
    face_top = top + 5

    def front_path():
        p_rrect(ctx, x0, face_top - 3, x1 - x0, h + 6 - face_top, 2.5)

    solid(ctx, front_path, lin(0, face_top, 0, h, [(0, front), (1, darker(front, 0.25))]), 2.0)
    if kind == 'lawn':
        for i, x in enumerate(range(int(x0) + 8, int(x1) - 4, 11)):
            fill(ctx, lambda: p_ellipse(ctx, x + (i % 3), face_top + 3 + (i % 2) * 2.5, 1.6, 1.0),
                 darker(front, 0.3))
    else:
        for x in range(int(x0) + 18, int(x1) - 6, 22):
            stroke(ctx, lambda: (ctx.move_to(x, face_top + 1), ctx.line_to(x, h)), darker(front, 0.3), 1.2)

    def top_path():
        p_rrect(ctx, x0, top, x1 - x0, 7, 3)
    solid(ctx, top_path, upper, 2.0)
    stroke(ctx, lambda: (ctx.move_to(x0 + 4, top + 2), ctx.line_to(x1 - 4, top + 2)), lighter(upper, 0.45), 1.2)
    if kind == 'lawn':
        for x in range(int(x0) + 5, int(x1) - 3, 6):
            stroke(ctx, lambda: (ctx.move_to(x, top + 4.5), ctx.line_to(x + 1.5, top + 2.5)), darker(upper, 0.25), 1.0)


# ------------------------------------------------------------------ buildings
def office(ctx):
    wall = rgb('#5b7fa6')
    glass = rgb('#8fd3f4')
    ground_strip(ctx, 2, 132, 166, 7)
    # lower wing on the left
    shaded(ctx, lambda: p_rrect(ctx, 6, 52, 70, 82, 2), wall, LW, shade=(3, 0))
    for r in range(4):
        for c in range(3):
            window(ctx, 13 + c * 20, 62 + r * 16, 13, 10, glass, lighter(wall, 0.5), cross=False, lit=(r * 3 + c) % 5 == 2)
    solid(ctx, lambda: p_rrect(ctx, 14, 46, 18, 7, 1), rgb('#aab4c2'), 1.8)    # roof unit
    solid(ctx, lambda: p_rrect(ctx, 42, 48, 10, 5, 1), rgb('#aab4c2'), 1.6)
    # main glass tower
    tower = rgb('#2f5d8c')

    def tw():
        p_rrect(ctx, 70, 32, 92, 102, 2)

    def facade():
        for r in range(7):
            for c in range(4):
                x, y = 76 + c * 21, 42 + r * 12.5
                lit = (r * 4 + c * 3) % 7 == 1
                g = rgb('#ffd66b') if lit else glass
                fill(ctx, lambda: p_rrect(ctx, x, y, 17, 9, 0.8),
                     lin(x, y, x + 17, y + 9, [(0, lighter(g, 0.3)), (1, darker(g, 0.12))]))
        # sky reflected in the glass
        for k in range(3):
            fill(ctx, lambda: p_poly(ctx, [(92 + k * 30, 32), (104 + k * 30, 32), (70 + k * 30, 134), (58 + k * 30, 134)]),
                 rgb('#ffffff', 0.13))
    shaded(ctx, tw, tower, LW, shade=(3.5, 0), hl=facade)
    # crown and antenna
    solid(ctx, lambda: p_rrect(ctx, 66, 30, 100, 7, 2), rgb('#c9d3df'), 2.0)
    stroke(ctx, lambda: (ctx.move_to(150, 30), ctx.line_to(150, 6)), INK, 4.2)
    stroke(ctx, lambda: (ctx.move_to(150, 30), ctx.line_to(150, 6)), rgb('#c9d3df'), 2.0)
    solid(ctx, lambda: p_circle(ctx, 150, 5, 2.8), RED, 1.4)
    # entrance
    solid(ctx, lambda: p_rrect(ctx, 98, 112, 36, 22, 1), rgb('#1c3552'), 2.0)
    fill(ctx, lambda: p_rrect(ctx, 101, 115, 14, 19, 0), rgb('#7fc6e8'))
    fill(ctx, lambda: p_rrect(ctx, 117, 115, 14, 19, 0), rgb('#7fc6e8'))
    stroke(ctx, lambda: (ctx.move_to(116, 115), ctx.line_to(116, 134)), INK, 1.2)
    solid(ctx, lambda: p_rrect(ctx, 93, 107, 46, 6, 2), rgb('#ff8c2a'), 2.0)
    bush(ctx, 86, 128, 6)
    bush(ctx, 150, 128, 6)


def mescid(ctx):
    wall = rgb('#ecd3a1')
    dome = rgb('#27b3a6')
    ground_strip(ctx, 2, 161, 156, 7)
    # minaret on the right
    mx = 142

    def shaft():
        p_poly(ctx, [(mx - 7, 162), (mx - 7, 46), (mx + 7, 46), (mx + 7, 162)])

    def shaft_deco():
        for y in range(60, 160, 14):
            stroke(ctx, lambda: (ctx.move_to(mx - 8, y), ctx.line_to(mx + 8, y)), darker(wall, 0.2), 1.2)
        fill(ctx, lambda: p_arch(ctx, mx - 2.5, 98, 5, 10), rgb('#2d6f8f'))
    shaded(ctx, shaft, wall, LW, shade=(3, 0), hl=shaft_deco)
    solid(ctx, lambda: p_rrect(ctx, mx - 11, 50, 22, 5, 1.5), lighter(wall, 0.2), 2.0)
    shaded(ctx, lambda: p_poly(ctx, [(mx - 6, 50), (mx - 6, 34), (mx + 6, 34), (mx + 6, 50)]), wall, 2.2, shade=(2, 0))
    fill(ctx, lambda: p_arch(ctx, mx - 2.5, 38, 5, 9), rgb('#2d6f8f'))
    solid(ctx, lambda: p_rrect(ctx, mx - 9, 31.5, 18, 4, 1.5), lighter(wall, 0.2), 1.8)
    shaded(ctx, lambda: (ctx.move_to(mx - 8, 32), ctx.curve_to(mx - 7, 24, mx - 2, 18, mx, 12),
                         ctx.curve_to(mx + 2, 18, mx + 7, 24, mx + 8, 32), ctx.close_path()), dome, 2.2, shade=(2, 0))
    stroke(ctx, lambda: (ctx.move_to(mx, 12), ctx.line_to(mx, 8)), INK, 1.6)
    crescent(ctx, mx, 5, 4.2)

    # prayer hall
    def hall():
        p_rrect(ctx, 6, 96, 122, 66, 2)

    def hall_deco():
        fill(ctx, lambda: p_rrect(ctx, 6, 96, 122, 8, 0), darker(wall, 0.12))
        for x in range(10, 128, 8):
            fill(ctx, lambda: p_poly(ctx, [(x, 104), (x + 4, 109), (x + 8, 104)]), rgb('#27b3a6', 0.55))
    shaded(ctx, hall, wall, LW, shade=(3.5, 0), hl=hall_deco)
    for x in (14, 34, 86, 106):
        arch_window(ctx, x, 116, 13, 24)
    # arched door
    solid(ctx, lambda: p_arch(ctx, 53, 118, 28, 44), rgb('#2a8f86'), 2.2)
    solid(ctx, lambda: p_arch(ctx, 58, 124, 18, 38), rgb('#8a5a36'), 1.6)
    stroke(ctx, lambda: (ctx.move_to(67, 124), ctx.line_to(67, 162)), INK, 1.2)
    # drum and main dome
    shaded(ctx, lambda: p_rrect(ctx, 34, 82, 66, 16, 1.5), wall, 2.4, shade=(3, 0),
           hl=lambda: [fill(ctx, lambda: p_arch(ctx, x, 85, 5, 10), rgb('#2d6f8f')) for x in (41, 52, 63, 74, 85)])

    def big_dome():
        ctx.move_to(30, 84)
        ctx.curve_to(28, 62, 46, 48, 67, 44)
        ctx.curve_to(88, 48, 106, 62, 104, 84)
        ctx.close_path()

    def dome_hl():
        fill(ctx, lambda: p_ellipse(ctx, 54, 60, 9, 14), rgb('#ffffff', 0.22))
        for k in (-20, -7, 7, 20):
            stroke(ctx, lambda: (ctx.move_to(67 + k * 1.6, 84), ctx.curve_to(67 + k * 1.4, 64, 67 + k * 0.7, 52, 67, 45)),
                   darker(dome, 0.18), 1.2)
    shaded(ctx, big_dome, dome, LW, shade=(5, 0), dark=0.25, hl=dome_hl)
    stroke(ctx, lambda: (ctx.move_to(67, 44), ctx.line_to(67, 38)), INK, 3.4)
    stroke(ctx, lambda: (ctx.move_to(67, 44), ctx.line_to(67, 38)), GOLD, 1.6)
    solid(ctx, lambda: p_circle(ctx, 67, 40, 2.6), GOLD, 1.4)
    crescent(ctx, 67, 33, 4.6)
    bush(ctx, 16, 156, 6)
    bush(ctx, 118, 156, 6)


def ev(ctx):
    wall = rgb('#ffd9a0')
    roof = rgb('#d2503a')
    ground_strip(ctx, 2, 132, 166, 7)
    # chimney behind the roof
    shaded(ctx, lambda: p_rrect(ctx, 118, 38, 14, 30, 1), rgb('#b5624a'), 2.2, shade=(2, 0))
    solid(ctx, lambda: p_rrect(ctx, 115, 34, 20, 6, 1.5), rgb('#8a4634'), 2.0)

    def walls():
        p_poly(ctx, [(16, 70), (154, 70), (154, 134), (16, 134)])

    def wall_deco():
        for y in range(80, 134, 9):
            stroke(ctx, lambda: (ctx.move_to(16, y), ctx.line_to(154, y)), darker(wall, 0.06), 1.0)
    shaded(ctx, walls, wall, LW, shade=(4, 0), hl=wall_deco)

    def roof_p():
        ctx.move_to(4, 74)
        ctx.line_to(80, 32)
        ctx.curve_to(83, 30.5, 87, 30.5, 90, 32)
        ctx.line_to(166, 74)
        ctx.curve_to(166, 78, 163, 79, 160, 78)
        ctx.line_to(10, 78)
        ctx.curve_to(6, 79, 3, 77, 4, 74)
        ctx.close_path()

    def tiles():
        for k in range(1, 5):
            y = 32 + k * 9.5
            half = (y - 32) * 1.8
            stroke(ctx, lambda: (ctx.move_to(85 - half, y), ctx.line_to(85 + half, y)), darker(roof, 0.2), 1.3)
            for x in range(int(85 - half) + 6, int(85 + half), 12):
                stroke(ctx, lambda: (ctx.move_to(x + (k % 2) * 6, y - 9.5 + 1), ctx.line_to(x + (k % 2) * 6, y)), darker(roof, 0.15), 1.0)
        fill(ctx, lambda: p_poly(ctx, [(80, 33), (86, 33), (30, 66), (22, 66)]), rgb('#ffffff', 0.16))
    shaded(ctx, roof_p, roof, LW, shade=(0, 3.5), dark=0.25, hl=tiles)
    # attic round window
    solid(ctx, lambda: p_circle(ctx, 85, 56, 7.5), WHITE, 2.0)
    fill(ctx, lambda: p_circle(ctx, 85, 56, 5.5), rgb('#7fc6e8'))
    stroke(ctx, lambda: (ctx.move_to(85, 50.5), ctx.line_to(85, 61.5), ctx.move_to(79.5, 56), ctx.line_to(90.5, 56)), WHITE, 1.4)
    # door
    solid(ctx, lambda: p_arch(ctx, 72, 98, 26, 36), rgb('#2f7de1'), 2.2)
    stroke(ctx, lambda: p_arch(ctx, 76, 103, 18, 26), darker(rgb('#2f7de1'), 0.25), 1.2)
    solid(ctx, lambda: p_circle(ctx, 92, 118, 1.8), GOLD, 1.0)
    solid(ctx, lambda: p_rrect(ctx, 68, 131, 34, 4, 1), rgb('#a7adb8'), 1.6)
    # windows with shutters and flower boxes
    for x in (28, 118):
        for sx in (-1, 1):
            solid(ctx, lambda: p_rrect(ctx, x + 11 + sx * 16 - 3.5, 88, 7, 24, 1), rgb('#3fae4a'), 1.6)
        window(ctx, x, 89, 22, 22, rgb('#8fd3f4'), WHITE, lit=(x == 118))
        solid(ctx, lambda: p_rrect(ctx, x - 2, 112, 26, 6, 1.5), rgb('#8a5a36'), 1.6)
        for k in range(4):
            fill(ctx, lambda: p_circle(ctx, x + 2 + k * 6, 111, 2.4), [RED, YELLOW, rgb('#ff6fa8'), RED][k])
    bush(ctx, 10, 129, 7)
    bush(ctx, 160, 129, 7)


def villa(ctx):
    wall = rgb('#fff1d6')
    trim = rgb('#e0b873')
    # lawn with the pool in front
    solid(ctx, lambda: p_rrect(ctx, 2, 118, 216, 30, 6), rgb('#6cc75a'), 2.2)

    def pool():
        p_rrect(ctx, 36, 124, 124, 19, 8)
    solid(ctx, lambda: p_rrect(ctx, 32, 121, 132, 25, 10), rgb('#e9e3d2'), 2.0)
    shaded(ctx, pool, rgb('#3cc4f0'), 1.8, shade=(0, -3), dark=0.25,
           hl=lambda: [stroke(ctx, lambda: (ctx.move_to(x, 132), ctx.curve_to(x + 4, 129, x + 8, 135, x + 12, 132)),
                              rgb('#ffffff', 0.7), 1.4) for x in (48, 78, 110, 138)])
    # ladder
    stroke(ctx, lambda: (ctx.move_to(148, 118), ctx.line_to(148, 128), ctx.move_to(154, 118), ctx.line_to(154, 128)), INK, 3.2)
    stroke(ctx, lambda: (ctx.move_to(148, 118), ctx.line_to(148, 128), ctx.move_to(154, 118), ctx.line_to(154, 128)), rgb('#d8dde6'), 1.4)

    # main house
    def body():
        p_rrect(ctx, 14, 56, 168, 64, 1.5)

    def body_deco():
        fill(ctx, lambda: p_rrect(ctx, 14, 86, 168, 4, 0), trim)
    shaded(ctx, body, wall, LW, shade=(4, 0), hl=body_deco)
    # flat roofs with cornice
    solid(ctx, lambda: p_rrect(ctx, 8, 50, 180, 8, 2), rgb('#c96a3c'), 2.4)
    # upper floor windows (arched) and lower large glass
    for x in (22, 42, 128, 148, 166):
        if x < 180:
            arch_window(ctx, x, 62, 10, 20, rgb('#5ab8e8'))
    for x in (22, 130):
        window(ctx, x, 94, 38 if x == 130 else 36, 20, rgb('#8fd3f4'), WHITE)
    # portico: pediment and columns
    shaded(ctx, lambda: p_poly(ctx, [(62, 52), (98, 32), (134, 52)]), wall, 2.4, shade=(0, 2),
           hl=lambda: fill(ctx, lambda: p_circle(ctx, 98, 44, 4), trim))
    solid(ctx, lambda: p_rrect(ctx, 60, 50, 76, 6, 1.5), trim, 2.2)
    solid(ctx, lambda: p_arch(ctx, 88, 84, 20, 36), rgb('#8a5a36'), 2.0)
    stroke(ctx, lambda: (ctx.move_to(98, 88), ctx.line_to(98, 120)), INK, 1.2)
    for x in (66, 78, 114, 126):
        shaded(ctx, lambda: p_rrect(ctx, x - 3.5, 56, 7, 64, 1), WHITE, 1.8, shade=(2, 0), dark=0.12)
        solid(ctx, lambda: p_rrect(ctx, x - 5, 55, 10, 4, 1), WHITE, 1.6)
        solid(ctx, lambda: p_rrect(ctx, x - 5, 116, 10, 4, 1), WHITE, 1.6)
    # palm tree on the right
    trunk = rgb('#a5733f')
    pts = [(200, 118), (199, 96), (200, 72), (203, 48), (206, 26)]
    stroke(ctx, lambda: p_smooth(ctx, pts, close=False), INK, 9)
    stroke(ctx, lambda: p_smooth(ctx, pts, close=False), trunk, 5.5)
    for y in range(34, 116, 7):
        stroke(ctx, lambda: (ctx.move_to(198, y), ctx.line_to(204, y - 1.5)), darker(trunk, 0.3), 1.0)
    leaf = rgb('#33b04a')
    for ang, ln in ((-160, 30), (-120, 24), (-60, 24), (-20, 26), (20, 20), (160, 24), (-90, 18)):
        a = math.radians(ang)
        tip = (206 + math.cos(a) * ln, 24 + math.sin(a) * ln * 0.7 + 10)
        mid = (206 + math.cos(a) * ln * 0.5, 24 + math.sin(a) * ln * 0.4 - 4)

        def frond(tip=tip, mid=mid):
            ctx.move_to(206, 24)
            ctx.curve_to(mid[0], mid[1] - 4, tip[0], tip[1] - 4, tip[0], tip[1])
            ctx.curve_to(tip[0], tip[1] - 1, mid[0], mid[1] + 4, 206, 26)
            ctx.close_path()
        shaded(ctx, frond, leaf, 1.8, shade=(0, 1.5), dark=0.25)
    for dx in (-2.5, 2.5):
        solid(ctx, lambda: p_circle(ctx, 205 + dx, 28, 2.5), rgb('#7a4a22'), 1.2)
    bush(ctx, 10, 114, 7)
    bush(ctx, 182, 114, 7)


def hospital(ctx):
    wall = rgb('#eef3f6')
    stripe = rgb('#2bb3a3')
    ground_strip(ctx, 2, 132, 166, 7)

    def block():
        p_rrect(ctx, 6, 50, 104, 84, 1.5)

    def block_deco():
        fill(ctx, lambda: p_rrect(ctx, 6, 50, 104, 6, 0), stripe)
    shaded(ctx, block, wall, LW, shade=(3.5, 0), dark=0.14, hl=block_deco)
    for r in range(3):
        for c in range(4):
            window(ctx, 13 + c * 24, 63 + r * 17, 15, 11, rgb('#8fd3f4'), rgb('#c9d6de'), cross=False)

    def tower():
        p_rrect(ctx, 106, 32, 58, 102, 1.5)

    def tower_deco():
        fill(ctx, lambda: p_rrect(ctx, 106, 32, 58, 6, 0), stripe)
    shaded(ctx, tower, wall, LW, shade=(3.5, 0), dark=0.14, hl=tower_deco)
    # red cross on a white disc
    solid(ctx, lambda: p_rrect(ctx, 115, 44, 40, 40, 8), WHITE, 2.2)

    def cross():
        p_poly(ctx, [(130, 49), (140, 49), (140, 59), (150, 59), (150, 69), (140, 69), (140, 79),
                     (130, 79), (130, 69), (120, 69), (120, 59), (130, 59)])
    shaded(ctx, cross, RED, 2.0, shade=(1.8, 1.8), dark=0.25)
    for c in range(2):
        window(ctx, 116 + c * 22, 92, 15, 11, rgb('#8fd3f4'), rgb('#c9d6de'), cross=False)
    # entrance with canopy
    solid(ctx, lambda: p_rrect(ctx, 36, 110, 44, 24, 1), rgb('#9fd8ee'), 2.0)
    stroke(ctx, lambda: (ctx.move_to(58, 110), ctx.line_to(58, 134)), INK, 1.4)
    solid(ctx, lambda: p_poly(ctx, [(28, 103), (88, 103), (92, 110), (24, 110)]), stripe, 2.2)
    solid(ctx, lambda: p_rrect(ctx, 125, 112, 22, 22, 1), rgb('#9fd8ee'), 2.0)
    # rooftop beacon and flag-like helipad sign
    solid(ctx, lambda: p_rrect(ctx, 140, 24, 16, 9, 2), rgb('#c9d6de'), 1.8)
    solid(ctx, lambda: p_circle(ctx, 148, 20, 3.6), RED, 1.6)
    shine(ctx, 147, 19, 1.2, 0.8, 0.8)
    bush(ctx, 16, 129, 6)
    bush(ctx, 100, 129, 6)


def bank(ctx):
    stone = rgb('#e6dcc6')
    ground_strip(ctx, 2, 132, 166, 7)
    # flag
    stroke(ctx, lambda: (ctx.move_to(150, 44), ctx.line_to(150, 4)), INK, 3.6)
    stroke(ctx, lambda: (ctx.move_to(150, 44), ctx.line_to(150, 4)), rgb('#d8dde6'), 1.6)
    for k, col in enumerate((rgb('#1f9ad6'), rgb('#e8363c'), rgb('#2fa84f'))):
        fill(ctx, lambda: (ctx.move_to(151, 6 + k * 5), ctx.curve_to(158, 4 + k * 5, 162, 8 + k * 5, 168, 6 + k * 5),
                           ctx.line_to(168, 11 + k * 5), ctx.curve_to(162, 13 + k * 5, 158, 9 + k * 5, 151, 11 + k * 5),
                           ctx.close_path()), col)
    stroke(ctx, lambda: (ctx.move_to(151, 6), ctx.curve_to(158, 4, 162, 8, 168, 6), ctx.line_to(168, 21),
                         ctx.curve_to(162, 23, 158, 19, 151, 21), ctx.close_path()), INK, 1.6)
    crescent(ctx, 158.5, 13.5, 1.6, WHITE, 0.0001)

    # body
    shaded(ctx, lambda: p_rrect(ctx, 12, 60, 146, 66, 1), stone, LW, shade=(3, 0))
    solid(ctx, lambda: p_rrect(ctx, 50, 84, 70, 42, 1), rgb('#3c2a20'), 2.0)
    solid(ctx, lambda: p_arch(ctx, 72, 92, 26, 34), rgb('#8a5a36'), 1.8)
    stroke(ctx, lambda: (ctx.move_to(85, 92), ctx.line_to(85, 126)), INK, 1.2)
    for x in (20, 130):
        window(ctx, x, 84, 20, 26, rgb('#8fd3f4'), WHITE)
    # columns
    for x in (30, 50, 70, 100, 120, 140):
        shaded(ctx, lambda: p_rrect(ctx, x - 4.5, 64, 9, 60, 1), WHITE, 1.8, shade=(2.5, 0), dark=0.14,
               hl=lambda: [stroke(ctx, lambda: (ctx.move_to(x + dx, 66), ctx.line_to(x + dx, 122)), rgb('#cfd3da'), 1.0) for dx in (-1.5, 1.5)])
        solid(ctx, lambda: p_rrect(ctx, x - 6.5, 61, 13, 4, 1), WHITE, 1.5)
    # frieze and pediment
    solid(ctx, lambda: p_rrect(ctx, 6, 52, 158, 10, 1.5), stone, 2.4)
    fill(ctx, lambda: p_rrect(ctx, 10, 55.5, 150, 3, 0), GOLD)

    def ped():
        p_poly(ctx, [(4, 53), (85, 30), (166, 53)])
    shaded(ctx, ped, stone, LW, shade=(0, 2.5), dark=0.15)
    solid(ctx, lambda: p_circle(ctx, 85, 44, 8.5), GOLD, 2.0)
    stroke(ctx, lambda: p_circle(ctx, 85, 44, 6.3), darker(GOLD, 0.25), 1.0)
    manat(ctx, 85, 44.5, 4.0, rgb('#6b3f05'), 2.0)
    # steps
    for k in range(3):
        solid(ctx, lambda: p_rrect(ctx, 18 - k * 2, 124 + k * 3, 150 + k * 4, 4, 1), lighter(stone, 0.2 - k * 0.06), 1.6)


# ------------------------------------------------------------------ vehicles
def wheel(ctx, cx, cy, r):
    solid(ctx, lambda: p_circle(ctx, cx, cy, r), rgb('#26262e'), 2.2)
    fill(ctx, lambda: p_circle(ctx, cx, cy, r - 2.2), rgb('#33343d'))
    solid(ctx, lambda: p_circle(ctx, cx, cy, r * 0.55), rgb('#c7ced9'), 1.6)
    for k in range(5):
        a = k * 2 * math.pi / 5
        fill(ctx, lambda: p_circle(ctx, cx + math.cos(a) * r * 0.32, cy + math.sin(a) * r * 0.32, 0.9), rgb('#6d7482'))
    fill(ctx, lambda: p_circle(ctx, cx, cy, r * 0.15), rgb('#6d7482'))
    shine(ctx, cx - r * 0.2, cy - r * 0.25, r * 0.18, r * 0.1, 0.7)


def arch(ctx, cx, cy, r):
    fill(ctx, lambda: (ctx.new_sub_path(), ctx.arc(cx, cy, r + 2.5, math.pi, 0), ctx.close_path()), rgb('#1a1a22'))


def headlight(ctx, x, y, w, h):
    solid(ctx, lambda: p_rrect(ctx, x, y, w, h, min(w, h) / 2), rgb('#fff3a6'), 1.6)


def taillight(ctx, x, y, w, h):
    solid(ctx, lambda: p_rrect(ctx, x, y, w, h, 1.2), rgb('#ff4040'), 1.6)


def glass_fill(x0, y0, x1, y1):
    return lin(x0, y0, x1, y1, [(0, rgb('#c9eefc')), (0.5, rgb('#7fcdef')), (1, rgb('#4aa6d6'))])


def bus(ctx):
    W, H = 180, 80
    r = 11
    cy = H - r - 1.2
    body = rgb('#ffb627')

    def shell():
        ctx.move_to(6, 8)
        ctx.line_to(160, 8)
        ctx.curve_to(170, 8, 175, 12, 176, 22)
        ctx.line_to(177, 62)
        ctx.curve_to(177, 66, 175, 68, 171, 68)
        ctx.line_to(7, 68)
        ctx.curve_to(4, 68, 3, 66, 3, 62)
        ctx.line_to(3, 12)
        ctx.curve_to(3, 9, 4, 8, 6, 8)
        ctx.close_path()

    def deco():
        fill(ctx, lambda: p_rrect(ctx, 0, 46, W, 6, 0), rgb('#e8363c'))
        fill(ctx, lambda: p_rrect(ctx, 0, 52, W, 2, 0), WHITE)
        fill(ctx, lambda: p_rrect(ctx, 0, 8, W, 3, 0), lighter(body, 0.4))
    solid(ctx, lambda: p_rrect(ctx, 30, 3, 46, 7, 2), rgb('#d8dde6'), 2.0)     # roof unit
    shaded(ctx, shell, body, LW, shade=(0, 3), dark=0.2, hl=deco)
    for x in (38, 145):
        arch(ctx, x, cy, r)
    # windows
    for x in range(10, 120, 22):
        solid(ctx, lambda: p_rrect(ctx, x, 15, 18, 22, 2.5), glass_fill(x, 15, x + 18, 37), 1.8)
        fill(ctx, lambda: p_poly(ctx, [(x + 3, 15.5), (x + 8, 15.5), (x + 1, 30), (x + 0.5, 24)]), rgb('#ffffff', 0.4))
    # door
    solid(ctx, lambda: p_rrect(ctx, 128, 14, 22, 50, 2), glass_fill(128, 14, 150, 64), 2.0)
    stroke(ctx, lambda: (ctx.move_to(139, 14), ctx.line_to(139, 64)), INK, 1.6)
    # windscreen
    solid(ctx, lambda: (ctx.move_to(156, 14), ctx.line_to(166, 14), ctx.curve_to(171, 15, 173, 20, 174, 30),
                        ctx.line_to(175, 42), ctx.line_to(156, 42), ctx.close_path()), glass_fill(156, 14, 175, 42), 2.0)
    solid(ctx, lambda: p_rrect(ctx, 152, 3, 20, 6, 1.5), rgb('#2a2a33'), 1.6)
    fill(ctx, lambda: p_rrect(ctx, 155, 5, 14, 2, 0.5), rgb('#ffb13b'))
    headlight(ctx, 169, 55, 8, 6)
    taillight(ctx, 2, 54, 5, 8)
    for x in (38, 145):
        wheel(ctx, x, cy, r)


def car(ctx):
    H = 60
    r = 10
    cy = H - r - 1.2
    body = rgb('#e8363c')

    def shell():
        ctx.move_to(5, 28)
        ctx.curve_to(6, 24, 12, 22, 24, 21)
        ctx.line_to(34, 10)
        ctx.curve_to(38, 7, 44, 6, 52, 6)
        ctx.line_to(78, 6)
        ctx.curve_to(86, 6, 90, 8, 96, 14)
        ctx.line_to(104, 22)
        ctx.curve_to(118, 23, 126, 26, 127, 34)
        ctx.line_to(127, 44)
        ctx.curve_to(127, 48, 125, 50, 121, 50)
        ctx.line_to(7, 50)
        ctx.curve_to(4, 50, 3, 48, 3, 45)
        ctx.close_path()

    def deco():
        fill(ctx, lambda: p_poly(ctx, [(20, 24), (122, 24), (124, 27), (8, 27)]), rgb('#ffffff', 0.25))
        stroke(ctx, lambda: (ctx.move_to(5, 38), ctx.line_to(127, 38)), darker(body, 0.2), 1.2)
    shaded(ctx, shell, body, LW, shade=(0, 3), dark=0.22, hl=deco)
    for x in (30, 100):
        arch(ctx, x, cy, r)
    # side windows
    solid(ctx, lambda: p_poly(ctx, [(36, 21), (42, 12), (46, 10), (62, 10), (62, 21)]), glass_fill(36, 10, 62, 21), 1.8)
    solid(ctx, lambda: p_poly(ctx, [(67, 21), (67, 10), (80, 10), (84, 11), (94, 21)]), glass_fill(67, 10, 94, 21), 1.8)
    fill(ctx, lambda: p_poly(ctx, [(70, 10.8), (75, 10.8), (70, 18)]), rgb('#ffffff', 0.45))
    # doors
    stroke(ctx, lambda: (ctx.move_to(64.5, 9), ctx.line_to(64.5, 48), ctx.move_to(34, 22), ctx.line_to(34, 46)), darker(body, 0.35), 1.4)
    for x in (52, 84):
        solid(ctx, lambda: p_rrect(ctx, x, 27, 7, 2.6, 1), rgb('#d8dde6'), 1.0)
    headlight(ctx, 119, 28, 8, 6)
    taillight(ctx, 2.5, 28, 5, 7)
    solid(ctx, lambda: p_rrect(ctx, 112, 43, 16, 4, 1.5), rgb('#c7ced9'), 1.4)
    solid(ctx, lambda: p_rrect(ctx, 2, 43, 12, 4, 1.5), rgb('#c7ced9'), 1.4)
    for x in (30, 100):
        wheel(ctx, x, cy, r)


def truck(ctx):
    H = 85
    r = 11
    cy = H - r - 1.2
    box = rgb('#2f7de1')
    cab = rgb('#ff8c2a')
    # chassis
    solid(ctx, lambda: p_rrect(ctx, 6, 62, 158, 8, 2), rgb('#3b3f48'), 2.0)

    # cargo box
    def boxp():
        p_rrect(ctx, 3, 4, 114, 60, 3)

    def box_deco():
        for x in range(14, 117, 14):
            stroke(ctx, lambda: (ctx.move_to(x, 6), ctx.line_to(x, 62)), darker(box, 0.12), 1.2)
        fill(ctx, lambda: p_rrect(ctx, 3, 28, 114, 12, 0), WHITE)
        fill(ctx, lambda: p_rrect(ctx, 3, 31, 114, 6, 0), rgb('#ffd23f'))
        fill(ctx, lambda: p_rrect(ctx, 3, 4, 114, 4, 0), lighter(box, 0.35))
    shaded(ctx, boxp, box, LW, shade=(0, 3), dark=0.2, hl=box_deco)

    # cab
    def cabp():
        ctx.move_to(120, 66)
        ctx.line_to(120, 24)
        ctx.curve_to(120, 20, 122, 18, 126, 18)
        ctx.line_to(150, 18)
        ctx.curve_to(156, 18, 158, 22, 160, 30)
        ctx.line_to(163, 42)
        ctx.curve_to(167, 44, 168, 47, 168, 52)
        ctx.line_to(168, 64)
        ctx.curve_to(168, 66, 167, 68, 165, 68)
        ctx.line_to(122, 68)
        ctx.close_path()
    shaded(ctx, cabp, cab, LW, shade=(0, 3), dark=0.2,
           hl=lambda: fill(ctx, lambda: p_rrect(ctx, 120, 18, 40, 3, 0), lighter(cab, 0.35)))
    solid(ctx, lambda: (ctx.move_to(140, 23), ctx.line_to(151, 23), ctx.curve_to(154, 23, 155, 26, 156, 30), ctx.line_to(158, 40),
                        ctx.line_to(140, 40), ctx.close_path()), glass_fill(140, 23, 158, 40), 1.8)
    fill(ctx, lambda: p_poly(ctx, [(143, 24), (148, 24), (141, 34), (141, 28)]), rgb('#ffffff', 0.4))
    stroke(ctx, lambda: (ctx.move_to(136, 22), ctx.line_to(136, 64)), darker(cab, 0.35), 1.4)
    solid(ctx, lambda: p_rrect(ctx, 126, 45, 7, 2.6, 1), rgb('#d8dde6'), 1.0)
    solid(ctx, lambda: p_rrect(ctx, 122, 24, 12, 18, 2), glass_fill(122, 24, 134, 42), 1.6)
    headlight(ctx, 161, 50, 7, 6)
    solid(ctx, lambda: p_rrect(ctx, 158, 62, 12, 5, 1.5), rgb('#c7ced9'), 1.4)
    stroke(ctx, lambda: (ctx.move_to(124, 18), ctx.line_to(124, 8)), INK, 3.6)      # exhaust stack
    stroke(ctx, lambda: (ctx.move_to(124, 18), ctx.line_to(124, 8)), rgb('#c7ced9'), 1.6)
    taillight(ctx, 1.5, 52, 5, 8)
    for x in (28, 54, 144):
        wheel(ctx, x, cy, r)


def pick(ctx):
    H = 65
    r = 10.5
    cy = H - r - 1.2
    body = rgb('#2fae5a')

    def shell():
        ctx.move_to(3, 26)
        ctx.line_to(64, 26)
        ctx.line_to(66, 12)
        ctx.curve_to(67, 9, 69, 8, 72, 8)
        ctx.line_to(92, 8)
        ctx.curve_to(96, 8, 98, 10, 100, 13)
        ctx.line_to(106, 25)
        ctx.curve_to(124, 26, 134, 28, 137, 36)
        ctx.line_to(137, 48)
        ctx.curve_to(137, 52, 135, 54, 131, 54)
        ctx.line_to(7, 54)
        ctx.curve_to(4, 54, 3, 52, 3, 49)
        ctx.close_path()

    def deco():
        fill(ctx, lambda: p_poly(ctx, [(3, 26), (64, 26), (64, 29), (3, 29)]), lighter(body, 0.35))
        stroke(ctx, lambda: (ctx.move_to(5, 42), ctx.line_to(136, 42)), darker(body, 0.22), 1.2)
    shaded(ctx, shell, body, LW, shade=(0, 3), dark=0.22, hl=deco)
    for x in (28, 112):
        arch(ctx, x, cy, r)
    # a crate in the open bed
    solid(ctx, lambda: p_rrect(ctx, 14, 14, 20, 13, 1), rgb('#c98b4e'), 1.8)
    stroke(ctx, lambda: (ctx.move_to(14, 20.5), ctx.line_to(34, 20.5)), darker(rgb('#c98b4e'), 0.3), 1.2)
    solid(ctx, lambda: p_rrect(ctx, 36, 18, 14, 9, 1), rgb('#ffd23f'), 1.6)
    stroke(ctx, lambda: (ctx.move_to(64, 26), ctx.line_to(64, 52)), darker(body, 0.35), 1.4)
    solid(ctx, lambda: p_poly(ctx, [(70, 24), (71, 13), (73, 12), (84, 12), (84, 24)]), glass_fill(70, 12, 84, 24), 1.8)
    solid(ctx, lambda: p_poly(ctx, [(88, 24), (88, 12), (94, 12), (96, 13), (101, 24)]), glass_fill(88, 12, 101, 24), 1.8)
    stroke(ctx, lambda: (ctx.move_to(86, 10), ctx.line_to(86, 52)), darker(body, 0.35), 1.4)
    solid(ctx, lambda: p_rrect(ctx, 76, 30, 7, 2.6, 1), rgb('#d8dde6'), 1.0)
    headlight(ctx, 130, 31, 7, 6)
    taillight(ctx, 1.5, 30, 5, 8)
    solid(ctx, lambda: p_rrect(ctx, 124, 47, 15, 4, 1.5), rgb('#c7ced9'), 1.4)
    solid(ctx, lambda: p_rrect(ctx, 1, 47, 10, 4, 1.5), rgb('#c7ced9'), 1.4)
    for x in (28, 112):
        wheel(ctx, x, cy, r)
