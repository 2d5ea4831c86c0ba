"""Small sprites: viruses, the enemy, the player's face, bonuses, status-bar
icons and the menu buttons."""
import math

from img_kit import (TAU, INK, WHITE, YELLOW, GOLD, RED, GREEN, SKY_BLUE, rgb, lighter, darker,
                     alpha, p_ellipse, p_circle, p_rrect, p_poly, p_smooth, p_heart, p_star, lin,
                     rad, fill, stroke, solid, shaded, clipped, limb, shine, manat, set_col)


# ------------------------------------------------------------------ viruses
def _angry_eyes(ctx, cx, cy, dx, r, lw, brow=True):
    for side in (-1, 1):
        ex = cx + side * dx
        solid(ctx, lambda: p_ellipse(ctx, ex, cy, r, r * 1.1), WHITE, lw)
        fill(ctx, lambda: p_circle(ctx, ex + side * -r * 0.25, cy + r * 0.25, r * 0.5), INK)
        fill(ctx, lambda: p_circle(ctx, ex + side * -r * 0.4, cy + r * 0.05, r * 0.18), WHITE)
        if brow:
            # brows slope down towards the nose: the scowl
            ctx.new_path()
            ctx.move_to(ex + side * r * 1.2, cy - r * 1.75)
            ctx.line_to(ex - side * r * 1.0, cy - r * 0.95)
            set_col(ctx, INK)
            ctx.set_line_width(lw * 1.4)
            ctx.stroke()


def virus(ctx, cx=24, cy=24, s=1.0):
    """Green corona ball with club-headed spikes and an angry scowl."""
    body = rgb('#3fbf4a')
    knob = rgb('#c6f03c')
    lw = 2.2 * max(s, 0.6)
    r = 12.0 * s
    n = 9
    for i in range(n):
        a = i * TAU / n + 0.15
        x0, y0 = cx + math.cos(a) * (r - 2 * s), cy + math.sin(a) * (r - 2 * s)
        x1, y1 = cx + math.cos(a) * 19.5 * s, cy + math.sin(a) * 19.5 * s
        limb(ctx, [(x0, y0), (x1, y1)], rgb('#8fd83a'), 3.0 * s, lw * 0.8)
        shaded(ctx, lambda: p_circle(ctx, x1, y1, 3.0 * s), knob, lw * 0.9,
               shade=(0.9 * s, 0.9 * s), dark=0.3)

    def hl():
        shine(ctx, cx - 5.5 * s, cy - 7 * s, 4.5 * s, 2.4 * s, 0.45)
    shaded(ctx, lambda: p_circle(ctx, cx, cy, r), body, lw, shade=(2.6 * s, 2.6 * s), hl=hl)
    # spots on the skin
    for (dx, dy, rr) in ((-7.5, 4, 1.8), (6.5, -6, 1.5), (7.5, 5, 1.3)):
        fill(ctx, lambda: p_circle(ctx, cx + dx * s, cy + dy * s, rr * s), darker(body, 0.25))
    _angry_eyes(ctx, cx, cy - 1.5 * s, 4.6 * s, 3.2 * s, lw * 0.7)
    # clenched frown with teeth
    def mouth():
        ctx.move_to(cx - 5.5 * s, cy + 7.5 * s)
        ctx.curve_to(cx - 3 * s, cy + 4.2 * s, cx + 3 * s, cy + 4.2 * s, cx + 5.5 * s, cy + 7.5 * s)
        ctx.curve_to(cx + 3 * s, cy + 6.3 * s, cx - 3 * s, cy + 6.3 * s, cx - 5.5 * s, cy + 7.5 * s)
        ctx.close_path()
    solid(ctx, mouth, WHITE, lw * 0.7)


def virus2(ctx, cx=24, cy=24, s=1.0):
    """Magenta wobbly blob with sharp thorns and a wide toothy grin."""
    body = rgb('#c53ad8')
    thorn = rgb('#ff9ad5')
    lw = 2.2 * s
    n = 7
    for i in range(n):
        a = i * TAU / n - math.pi / 2 + 0.2
        w = 0.32
        base = 12.5 * s
        tip = 22.2 * s
        pts = [(cx + math.cos(a - w) * base, cy + math.sin(a - w) * base),
               (cx + math.cos(a) * tip, cy + math.sin(a) * tip),
               (cx + math.cos(a + w) * base, cy + math.sin(a + w) * base)]
        shaded(ctx, lambda: p_poly(ctx, pts), thorn, lw * 0.85, shade=(1.2 * s, 1.2 * s), dark=0.25)

    def blob():
        pts = []
        for i in range(16):
            a = i * TAU / 16
            rr = (15.0 + 1.4 * math.sin(3 * a + 0.7) + 0.8 * math.cos(5 * a)) * s
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        p_smooth(ctx, pts)

    def hl():
        shine(ctx, cx - 6 * s, cy - 8 * s, 5 * s, 2.6 * s, 0.45)
    shaded(ctx, blob, body, lw, shade=(3 * s, 3 * s), hl=hl)
    for (dx, dy, rr) in ((-9, 3, 1.7), (10, -4, 1.3), (-4, -10, 1.1)):
        fill(ctx, lambda: p_circle(ctx, cx + dx * s, cy + dy * s, rr * s), lighter(body, 0.25))
    # mismatched eyes: one wide, one squinting
    solid(ctx, lambda: p_ellipse(ctx, cx - 5 * s, cy - 4 * s, 3.8 * s, 4.3 * s), rgb('#fff36b'), lw * 0.7)
    fill(ctx, lambda: p_ellipse(ctx, cx - 4.2 * s, cy - 3.5 * s, 1.3 * s, 2.6 * s), INK)
    ctx.new_path()
    ctx.move_to(cx + 2.5 * s, cy - 6.5 * s)
    ctx.curve_to(cx + 4.5 * s, cy - 3 * s, cx + 7.5 * s, cy - 3 * s, cx + 9 * s, cy - 5.5 * s)
    set_col(ctx, INK)
    ctx.set_line_width(lw * 0.9)
    ctx.stroke()

    def grin():
        ctx.move_to(cx - 8 * s, cy + 2 * s)
        ctx.curve_to(cx - 4 * s, cy + 4 * s, cx + 5 * s, cy + 4 * s, cx + 10 * s, cy + 0.5 * s)
        ctx.curve_to(cx + 8 * s, cy + 11 * s, cx - 6 * s, cy + 11 * s, cx - 8 * s, cy + 2 * s)
        ctx.close_path()
    solid(ctx, grin, rgb('#5a0f3a'), lw * 0.8)
    clipped(ctx, grin, lambda: (
        fill(ctx, lambda: p_rrect(ctx, cx - 9 * s, cy + 1 * s, 20 * s, 3.6 * s, 0), WHITE),
        stroke(ctx, lambda: [(ctx.move_to(cx + k * s, cy + 1 * s), ctx.line_to(cx + k * s, cy + 4.6 * s))
                             for k in (-4.5, -1, 2.5, 6)], INK, 0.9 * s),
        fill(ctx, lambda: p_ellipse(ctx, cx + 1 * s, cy + 9 * s, 4 * s, 2.5 * s), rgb('#ff5d8f'))))
    stroke(ctx, grin, INK, lw * 0.8)


# ------------------------------------------------------------------ enemy
def evil(ctx):
    """Horned, bat-winged germ demon with glowing eyes."""
    cx, cy = 28, 31
    wing = rgb('#7a2142')
    body = rgb('#c0202e')
    lw = 2.4

    for side in (-1, 1):
        def wpath(side=side):
            pts = [(cx + side * 9, cy - 6), (cx + side * 20, cy - 17), (cx + side * 26.5, cy - 10),
                   (cx + side * 26, cy + 4), (cx + side * 21, cy + 1), (cx + side * 18, cy + 8),
                   (cx + side * 13, cy + 4), (cx + side * 9, cy + 8)]
            p_poly(ctx, pts)
        shaded(ctx, wpath, wing, lw, shade=(0, 2), dark=0.35)
        for tip in ((26.5, -10), (21, 1), (13, 4)):
            ctx.new_path()
            ctx.move_to(cx + side * 20, cy - 17)
            ctx.line_to(cx + side * tip[0] * 0.92, cy + tip[1] * 0.92)
            set_col(ctx, alpha(INK, 0.7))
            ctx.set_line_width(1.2)
            ctx.stroke()
    # horns
    for side in (-1, 1):
        def horn(side=side):
            ctx.move_to(cx + side * 5, cy - 11)
            ctx.curve_to(cx + side * 7, cy - 19, cx + side * 11, cy - 23, cx + side * 14, cy - 27)
            ctx.curve_to(cx + side * 13, cy - 20, cx + side * 12, cy - 15, cx + side * 11.5, cy - 8)
            ctx.close_path()
        shaded(ctx, horn, rgb('#f1e3c4'), lw * 0.85, shade=(side * -1.2, 1.2), dark=0.3)
    def hl():
        shine(ctx, cx - 5, cy - 7, 4.5, 2.2, 0.35)
    shaded(ctx, lambda: p_circle(ctx, cx, cy, 14), body, lw, shade=(3, 3), dark=0.35, hl=hl)
    # glowing eyes with slit pupils
    for side in (-1, 1):
        ex, ey = cx + side * 5.2, cy - 2
        fill(ctx, lambda: p_circle(ctx, ex, ey, 6.5), rad(ex, ey, 0, 6.5, [(0, rgb('#ffe94a', 0.8)), (1, rgb('#ff6a00', 0))]))

        def eye(ex=ex, ey=ey, side=side):
            # the top edge slants down towards the nose
            outer, inner = ey - 1.2, ey + 0.4
            left, right = (outer, inner) if side < 0 else (inner, outer)
            ctx.move_to(ex - 4, left)
            ctx.line_to(ex + 4, right)
            ctx.curve_to(ex + 3.5, ey + 3.5, ex - 3.5, ey + 3.5, ex - 4, left)
            ctx.close_path()
        solid(ctx, eye, rgb('#fff25a'), 1.6)
        fill(ctx, lambda: p_ellipse(ctx, ex, ey + 1.2, 0.9, 2.0), INK)
    # brows
    ctx.new_path()
    ctx.move_to(cx - 10, cy - 7)
    ctx.line_to(cx - 1.5, cy - 3.5)
    ctx.move_to(cx + 10, cy - 7)
    ctx.line_to(cx + 1.5, cy - 3.5)
    set_col(ctx, INK)
    ctx.set_line_width(2.4)
    ctx.stroke()

    # fanged grin
    def mouth():
        ctx.move_to(cx - 7, cy + 4)
        ctx.curve_to(cx - 3, cy + 6.5, cx + 3, cy + 6.5, cx + 7, cy + 4)
        ctx.curve_to(cx + 5, cy + 11, cx - 5, cy + 11, cx - 7, cy + 4)
        ctx.close_path()
    solid(ctx, mouth, rgb('#3a0610'), 1.6)
    for fx in (-3.5, 3.5):
        solid(ctx, lambda: p_poly(ctx, [(cx + fx - 1.6, cy + 5.6), (cx + fx + 1.6, cy + 5.6), (cx + fx, cy + 9.2)]),
              WHITE, 1.0)


# ------------------------------------------------------------------ face
FACE = rgb('#ffd23f')
FACE_SHADE = rgb('#f29a1d')


# The game writes the number of lives in yellow over the face's top-left
# corner in the 20 px font (about 12.7 px a digit: the ink of two digits
# spans x 1.4..24.1, y 4.4..19).  On the sprites that corner holds a dark
# badge under it, sized for two digits and kept 2 px inside the canvas like
# the rest of the face; the face moves down-right and shrinks a little to
# make room.  The desktop icon keeps the plain face.
BADGE = rgb('#1f2a4a')
BADGE_RIM = rgb('#dde5f4')


def _corner_rect(ctx, x0, y0, x1, y1, radii):
    """Rectangle with its own radius at each corner: top-left, top-right,
    bottom-right, bottom-left."""
    tl, tr, br, bl = radii
    ctx.new_sub_path()
    ctx.arc(x1 - tr, y0 + tr, tr, -math.pi / 2, 0)
    ctx.arc(x1 - br, y1 - br, br, 0, math.pi / 2)
    ctx.arc(x0 + bl, y1 - bl, bl, math.pi / 2, math.pi)
    ctx.arc(x0 + tl, y0 + tl, tl, math.pi, 1.5 * math.pi)
    ctx.close_path()


def status_tag(ctx, w, h, margin, left):
    """The dark tag behind a status-bar icon: rounded on the left, pointing right at the
    number the game writes after it, its outline `margin` px inside the canvas at the top,
    right and bottom and `left` px in from the left, so the icon sits nearer its own number
    than the number before it."""
    x0, y0, x1, y1 = left + 1.2, margin + 1.2, w - margin - 1.2, h - margin - 1.2
    r = 8.0
    mid = (y0 + y1) / 2

    def shape():
        ctx.new_sub_path()
        ctx.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
        ctx.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
        ctx.line_to(x1 - 8, y0)
        ctx.curve_to(x1 - 5, y0, x1 - 3.5, y0 + 2, x1 - 2, mid - 3)
        ctx.curve_to(x1 - 0.3, mid - 1, x1 - 0.3, mid + 1, x1 - 2, mid + 3)
        ctx.curve_to(x1 - 3.5, y1 - 2, x1 - 5, y1, x1 - 8, y1)
        ctx.close_path()
    stroke(ctx, shape, INK, 2.4)
    fill(ctx, shape, lin(0, y0, 0, y1, [(0, lighter(BADGE, 0.1)), (1, darker(BADGE, 0.25))]))
    stroke(ctx, shape, alpha(BADGE_RIM, 0.8), 1.0)


def lives_badge(ctx):
    """The badge in the top-left corner of a 64 px face sprite.  The game writes the lives
    at the sprite's corner, left-aligned (20 px DejaVu Sans digits: ink from x 1.5, 11 px a
    digit, rows 4.5 to 19): the badge holds two digits with room to spare and hugs the
    corner, where the digits begin, so one digit reads as the first of a pair."""
    def shape():
        # its outer edge (outline included) runs from 2 to 29.5 across and 2 to 23.5 down
        _corner_rect(ctx, 3.2, 3.2, 28.3, 22.3, (4, 7, 9, 6))
    # soft drop shadow on the face
    ctx.save()
    ctx.translate(1.4, 1.6)
    fill(ctx, shape, rgb('#3a1c00', 0.35))
    ctx.restore()
    stroke(ctx, shape, INK, 2.4)
    fill(ctx, shape, lin(0, 3.2, 0, 22.3, [(0, lighter(BADGE, 0.12)), (1, darker(BADGE, 0.3))]))
    stroke(ctx, shape, BADGE_RIM, 1.0)
    # a small heart pinned to the bottom rim says what the number counts
    solid(ctx, lambda: p_heart(ctx, 24.2, 22.8, 3.6), RED, 1.2)
    shine(ctx, 22.8, 21.6, 0.9, 0.55, 0.8)


def face(ctx, mood, size=64, badge=False):
    """The player's round smiley, drawn in a 64-unit box scaled to `size`;
    with `badge`, smaller and lower-right with the lives badge on its corner."""
    ctx.save()
    ctx.scale(size / 64, size / 64)
    if badge:
        ctx.save()
        # the disc and its outline end 2 px inside the right and bottom edges
        ctx.translate(36, 36)
        ctx.scale(0.875, 0.875)
        ctx.translate(-32, -33)
    cx, cy, r = 32, 33, 28
    lw = 3.0

    def disc():
        p_circle(ctx, cx, cy, r)

    def hl():
        fill(ctx, disc, rad(cx - 4, cy - 6, 8, r + 2, [(0, lighter(FACE, 0.25)), (0.75, FACE), (1, alpha(FACE, 0))]))
        shine(ctx, cx + 10, cy - 16, 7, 3.2, 0.5, rot=0.5)
    # the orange rim left below-right of the offset fill is the face's shade
    shaded(ctx, disc, FACE_SHADE, lw, shade=(4, 4), dark=0.0, hl=hl)
    cheek = rgb('#ff7a6b', 0.55)

    def eye_dot(x, y):
        fill(ctx, lambda: p_ellipse(ctx, x, y, 3.2, 4.6), INK)
        fill(ctx, lambda: p_circle(ctx, x + 1.0, y - 1.6, 1.2), WHITE)

    def smile(y0=40, w=12, depth=9):
        def m():
            ctx.move_to(cx - w, y0)
            ctx.curve_to(cx - w * 0.5, y0 + depth, cx + w * 0.5, y0 + depth, cx + w, y0)
            ctx.curve_to(cx + w * 0.4, y0 + depth * 0.45, cx - w * 0.4, y0 + depth * 0.45, cx - w, y0)
            ctx.close_path()
        solid(ctx, m, rgb('#7a2318'), 2.2)
        clipped(ctx, m, lambda: fill(ctx, lambda: p_ellipse(ctx, cx, y0 + depth * 0.85, w * 0.5, depth * 0.35),
                                     rgb('#ff6b6b')))

    if mood == 'calm':
        eye_dot(cx - 9, cy - 6)
        eye_dot(cx + 9, cy - 6)
        for sx in (-1, 1):
            fill(ctx, lambda: p_ellipse(ctx, cx + sx * 17, cy + 4, 4.5, 2.8), cheek)
        smile()
    elif mood == 'bad':
        # squeezed shut ><
        for sx in (-1, 1):
            ex = cx + sx * 9
            ctx.new_path()
            ctx.move_to(ex - sx * 4, cy - 10)
            ctx.line_to(ex + sx * 3, cy - 6)
            ctx.line_to(ex - sx * 4, cy - 2)
            set_col(ctx, INK)
            ctx.set_line_width(2.8)
            ctx.stroke()
        # wobbly grimace
        def grim():
            ctx.move_to(cx - 10, cy + 11)
            for i in range(1, 9):
                ctx.line_to(cx - 10 + i * 2.5, cy + 11 + (2.2 if i % 2 else -0.8))
            ctx.line_to(cx + 10, cy + 11)
        stroke(ctx, grim, INK, 2.6)
        # plaster on the forehead
        ctx.save()
        ctx.translate(cx + 12, cy - 19)
        ctx.rotate(0.5)
        for ang in (0, math.pi / 2):
            ctx.save()
            ctx.rotate(ang)
            solid(ctx, lambda: p_rrect(ctx, -9, -3, 18, 6, 2.5), rgb('#f6d7b0'), 1.8)
            fill(ctx, lambda: p_rrect(ctx, -3, -3, 6, 6, 1), rgb('#e6bd8c'))
            ctx.restore()
        stroke(ctx, lambda: p_rrect(ctx, -9, -3, 18, 6, 2.5), INK, 1.8)
        ctx.restore()
        # sweat drop, low on the temple where the lives badge leaves it in view
        solid(ctx, lambda: (ctx.move_to(cx - 20, cy - 7), ctx.curve_to(cx - 17, cy - 1, cx - 16, cy + 1, cx - 18.5, cy + 2),
                            ctx.curve_to(cx - 22, cy + 2, cx - 22, cy - 1, cx - 20, cy - 7), ctx.close_path()),
              SKY_BLUE, 1.6)
    elif mood == 'love':
        for sx in (-1, 1):
            solid(ctx, lambda: p_heart(ctx, cx + sx * 10, cy - 6, 7.2), RED, 2.2)
            shine(ctx, cx + sx * 10 - 3.2, cy - 9.5, 1.8, 1.0, 0.7)
        for sx in (-1, 1):
            fill(ctx, lambda: p_ellipse(ctx, cx + sx * 18, cy + 6, 5, 3), rgb('#ff5d73', 0.6))
        smile(y0=39, w=11, depth=11)
    elif mood == 'cool':
        # sunglasses
        def lens(sx):
            def p():
                x = cx + sx * 10.5
                ctx.move_to(x - 9, cy - 11)
                ctx.line_to(x + 9, cy - 11)
                ctx.curve_to(x + 9, cy - 1, x + 5, cy + 1, x, cy + 1)
                ctx.curve_to(x - 5, cy + 1, x - 9, cy - 2, x - 9, cy - 11)
                ctx.close_path()
            return p
        stroke(ctx, lambda: (ctx.move_to(cx - 24, cy - 12), ctx.line_to(cx + 24, cy - 12)), INK, 3.4)
        for sx in (-1, 1):
            solid(ctx, lens(sx), lin(0, cy - 11, 0, cy + 1, [(0, rgb('#2a2f45')), (1, rgb('#121420'))]), 2.0)
            clipped(ctx, lens(sx), lambda: stroke(ctx, lambda: (ctx.move_to(cx + sx * 10.5 - 7, cy - 3),
                                                                ctx.line_to(cx + sx * 10.5 - 1, cy - 10)),
                                                  rgb('#ffffff', 0.55), 2.2))
        # smirk
        def smirk():
            ctx.move_to(cx - 8, cy + 12)
            ctx.curve_to(cx - 1, cy + 15, cx + 6, cy + 13, cx + 11, cy + 7)
        stroke(ctx, smirk, INK, 3.0)
    elif mood == 'cry':
        for sx in (-1, 1):
            ex = cx + sx * 9
            # closed, downturned eyes
            ctx.new_path()
            ctx.move_to(ex - 5, cy - 5)
            ctx.curve_to(ex - 2, cy - 8.5, ex + 2, cy - 8.5, ex + 5, cy - 5)
            set_col(ctx, INK)
            ctx.set_line_width(2.6)
            ctx.stroke()
            ctx.new_path()
            ctx.move_to(ex - sx * 1 - 4, cy - 13 - sx * 0)
            ctx.line_to(ex + 4, cy - 13 + (2.5 if sx < 0 else -2.5) * -1)
            ctx.set_line_width(2.2)
            ctx.stroke()

            def tear(ex=ex, sx=sx):
                x = ex + sx * 2
                ctx.move_to(x - 3.2, cy - 4)
                ctx.line_to(x + 3.2, cy - 4)
                ctx.curve_to(x + 4.2, cy + 10, x + 5, cy + 18, x + 2, cy + 22)
                ctx.curve_to(x - 1, cy + 24, x - 4, cy + 22, x - 4, cy + 18)
                ctx.curve_to(x - 4.5, cy + 10, x - 3.2, cy + 2, x - 3.2, cy - 4)
                ctx.close_path()
            solid(ctx, tear, rgb('#5ec8ff', 0.95), 1.8)
            shine(ctx, ex + sx * 2 - 1.2, cy + 12, 0.9, 3.2, 0.75, rot=0)

        # wailing open mouth
        def wail():
            ctx.move_to(cx - 7, cy + 16)
            ctx.curve_to(cx - 7, cy + 7, cx + 7, cy + 7, cx + 7, cy + 16)
            ctx.curve_to(cx + 4, cy + 14.5, cx - 4, cy + 14.5, cx - 7, cy + 16)
            ctx.close_path()
        solid(ctx, wail, rgb('#7a2318'), 2.2)
    if badge:
        ctx.restore()
        lives_badge(ctx)
    ctx.restore()


# ------------------------------------------------------------------ bonuses
def heart(ctx, cx, cy, s, lw):
    def hl():
        shine(ctx, cx - s * 0.5, cy - s * 0.45, s * 0.28, s * 0.16, 0.75, rot=-0.7)
        fill(ctx, lambda: p_circle(ctx, cx - s * 0.2, cy - s * 0.6, s * 0.07), rgb('#ffffff', 0.8))
    shaded(ctx, lambda: p_heart(ctx, cx, cy, s), RED, lw, shade=(s * 0.16, s * 0.16), dark=0.3, hl=hl)


def mask(ctx):
    """Blue pleated surgical mask with ear loops."""
    m = rgb('#4aa8ff')
    ctx.save()
    ctx.translate(20, 20)
    ctx.scale(1.15, 1.15)
    ctx.translate(-20, -20)
    ctx.new_path()
    for sx in (-1, 1):
        ctx.move_to(20 + sx * 13, 14)
        ctx.curve_to(20 + sx * 18.5, 8, 20 + sx * 19.5, 30, 20 + sx * 13, 27)
    set_col(ctx, INK)
    ctx.set_line_width(3.6)
    ctx.stroke()
    ctx.new_path()
    for sx in (-1, 1):
        ctx.move_to(20 + sx * 13, 14)
        ctx.curve_to(20 + sx * 18.5, 8, 20 + sx * 19.5, 30, 20 + sx * 13, 27)
    set_col(ctx, rgb('#dfe9f2'))
    ctx.set_line_width(1.6)
    ctx.stroke()

    def body():
        ctx.move_to(6, 12)
        ctx.curve_to(14, 9, 26, 9, 34, 12)
        ctx.line_to(34, 27)
        ctx.curve_to(28, 33, 12, 33, 6, 27)
        ctx.close_path()

    def hl():
        for y in (16.5, 21, 25.5):
            ctx.new_path()
            ctx.move_to(6, y)
            ctx.curve_to(14, y - 2, 26, y - 2, 34, y)
            set_col(ctx, darker(m, 0.25))
            ctx.set_line_width(1.3)
            ctx.stroke()
            ctx.new_path()
            ctx.move_to(6, y - 1.3)
            ctx.curve_to(14, y - 3.3, 26, y - 3.3, 34, y - 1.3)
            set_col(ctx, lighter(m, 0.35))
            ctx.set_line_width(1.0)
            ctx.stroke()
    shaded(ctx, body, m, 2.2, shade=(1.5, 2), dark=0.25, hl=hl)
    # nose wire
    stroke(ctx, lambda: (ctx.move_to(15, 11.6), ctx.curve_to(18, 10.8, 22, 10.8, 25, 11.6)), rgb('#e8f2ff'), 1.6)
    ctx.restore()


def atm(ctx):
    """Cash machine: body, green screen with the money sign, keypad, card slot."""
    body = rgb('#3b6fd1')
    shaded(ctx, lambda: p_rrect(ctx, 6, 3, 28, 35, 4), body, 2.2, shade=(2, 2), dark=0.3,
           hl=lambda: fill(ctx, lambda: p_rrect(ctx, 8, 5, 24, 3, 1.5), lighter(body, 0.3)))
    solid(ctx, lambda: p_rrect(ctx, 10, 8, 20, 12, 2), lin(0, 8, 0, 20, [(0, rgb('#7ff0a0')), (1, rgb('#2eb86a'))]), 1.6)
    manat(ctx, 20, 14.2, 3.6, rgb('#0d4a2a'), 1.8)
    for r in range(2):
        for c in range(3):
            fill(ctx, lambda: p_rrect(ctx, 11 + c * 4.2, 23 + r * 3.6, 3.2, 2.6, 0.8), rgb('#e6ecf5'))
    solid(ctx, lambda: p_rrect(ctx, 24.5, 23, 5, 6, 1), rgb('#ffcf3a'), 1.0)
    solid(ctx, lambda: p_rrect(ctx, 11, 32, 18, 3, 1.2), rgb('#1b2440'), 1.0)
    # a note sticking out
    solid(ctx, lambda: p_poly(ctx, [(13, 33.5), (27, 33.5), (26, 39), (14, 39)]), rgb('#8fdc7a'), 1.4)


# ------------------------------------------------------------------ icons
def coin(ctx):
    def hl():
        shine(ctx, 11, 10, 4, 2, 0.6)
    shaded(ctx, lambda: p_circle(ctx, 16, 16, 13.5), GOLD, 2.2, shade=(2, 2), dark=0.28, hl=hl)
    stroke(ctx, lambda: p_circle(ctx, 15.3, 15.3, 9.8), darker(GOLD, 0.25), 1.4)
    manat(ctx, 15.3, 16, 5.2, rgb('#7a4a08'), 2.4)


def speedometer(ctx):
    cx, cy = 16, 19
    solid(ctx, lambda: (ctx.new_sub_path(), ctx.arc(cx, cy, 14, math.pi, 0), ctx.line_to(cx + 14, cy + 4),
                        ctx.arc(cx, cy + 4, 14, 0, 0), ctx.line_to(cx - 14, cy + 4), ctx.close_path()),
          rgb('#2d3550'), 2.2)
    for a0, a1, c in ((math.pi, 1.4 * math.pi, GREEN), (1.4 * math.pi, 1.7 * math.pi, YELLOW),
                      (1.7 * math.pi, 2.0 * math.pi, RED)):
        ctx.new_path()
        ctx.arc(cx, cy, 10, a0 + 0.05, a1 - 0.05)
        set_col(ctx, c)
        ctx.set_line_width(3.6)
        ctx.set_line_cap(0)
        ctx.stroke()
        ctx.set_line_cap(1)
    a = 1.78 * math.pi
    limb(ctx, [(cx, cy), (cx + math.cos(a) * 11, cy + math.sin(a) * 11)], rgb('#ff4b3a'), 2.0, 1.1)
    solid(ctx, lambda: p_circle(ctx, cx, cy, 2.8), rgb('#e6e9f2'), 1.4)


def star(ctx):
    def hl():
        shine(ctx, 12, 11, 3, 1.6, 0.6)
    shaded(ctx, lambda: p_star(ctx, 16, 17, 14.5, 6.3), rgb('#ff9f1c'), 2.2, shade=(1.8, 1.8), dark=0.25, hl=hl)


# ------------------------------------------------------------------ buttons
# Deep enough that the white label keeps 4.5 : 1 against every pixel behind it, hovered too.
HOVER_RIM = rgb('#ffe9a0')
BUTTON_COLOURS = {
    'b': rgb('#1d52b0'),
    'g': rgb('#17712b'),
    'r': rgb('#b01f27'),
}


def button(ctx, base, hover, w=160, h=56):
    """Rounded glossy button.  Idle sits on a short drop shadow inside a dark outline;
    hovered is a little lighter, lifted by a pixel, its rim lit and wrapped in a soft glow.
    The gloss stays above the label's band."""
    m = 4                      # margin kept for the glow
    x, y, bw, bh = m, m - (1 if hover else 0), w - 2 * m, h - 2 * m - 2
    r = 14
    col = lighter(base, 0.07) if hover else base
    if hover:
        for i in range(4, 0, -1):
            fill(ctx, lambda: p_rrect(ctx, x - i, y - i, bw + 2 * i, bh + 2 * i + 2, r + i),
                 alpha(HOVER_RIM, 0.08 + 0.07 * (4 - i)))
    else:
        fill(ctx, lambda: p_rrect(ctx, x + 1, y + 3, bw, bh, r), rgb('#000000', 0.35))
    # darker lip along the bottom gives the button its thickness
    fill(ctx, lambda: p_rrect(ctx, x, y, bw, bh + 2, r), darker(base, 0.45))

    def face_path():
        p_rrect(ctx, x, y, bw, bh - 1, r)
    fill(ctx, face_path, lin(0, y, 0, y + bh, [(0, lighter(col, 0.18)), (0.3, col), (1, darker(col, 0.2))]))

    def gloss():
        fill(ctx, lambda: p_rrect(ctx, x + 6, y + 3, bw - 12, bh * 0.28, r - 6),
             lin(0, y + 3, 0, y + 3 + bh * 0.28, [(0, rgb('#ffffff', 0.42 if hover else 0.32)), (1, rgb('#ffffff', 0.0))]))
    clipped(ctx, face_path, gloss)
    stroke(ctx, lambda: p_rrect(ctx, x + 2.2, y + 2.2, bw - 4.4, bh - 5.4, r - 2), rgb('#ffffff', 0.28 if hover else 0.16), 1.2)
    stroke(ctx, lambda: p_rrect(ctx, x, y, bw, bh + 2, r), INK, 2.6)
    if hover:
        # the hovered button lights up its rim: a warm light ring over the dark outline
        stroke(ctx, lambda: p_rrect(ctx, x + 0.6, y + 0.6, bw - 1.2, bh + 0.8, r), HOVER_RIM, 2.8)
