"""Walkers: a parametric side-view skeleton posed from an 8-frame walk cycle.

Frame 0 is the contact pose of the near (right) leg, then down, passing, up,
and the same four for the far leg.  The hip height is found each frame by
standing the lowest point of either shoe on the ground line, which yields the
body bob of a real walk by itself.
"""
import math

from img_kit import (INK, WHITE, rgb, darker, lighter, p_circle, p_ellipse, p_rrect, p_poly,
                     p_smooth, rad, fill, stroke, solid, shaded)

D = math.pi / 180
GROUND = 78.6      # shoe soles stand here, the outline ends just above row 80

# one leg over the cycle: thigh angle (+ is forward), knee bend, foot tilt (+ heel up)
THIGH = [26, 16, 1, -14, -26, -18, 4, 24]
KNEE = [4, 20, 6, 4, 12, 48, 62, 28]
FOOT = [-14, 0, 0, 8, 30, 42, 22, 0]


def _pt(p, ang, length):
    return (p[0] + math.sin(ang) * length, p[1] + math.cos(ang) * length)


def _leg(hip, i, L1, L2):
    a = THIGH[i % 8] * D
    k = KNEE[i % 8] * D
    knee = _pt(hip, a, L1)
    ankle = _pt(knee, a - k, L2)
    return knee, ankle, FOOT[i % 8] * D


def _rot(ankle, tilt, pts):
    # heel up means the toe goes down: rotate by +tilt (y is down, so +angle is clockwise)
    c, s = math.cos(tilt), math.sin(tilt)
    return [(ankle[0] + x * c - y * s, ankle[1] + x * s + y * c) for x, y in pts]


class Figure:
    def __init__(self, **kw):
        self.__dict__.update(kw)


def _shoe_base(fig):
    fl, fh = fig.foot
    return [(-3.2, -1.5), (fl * 0.45, -2.8), (fl + 0.4, -0.2), (fl + 0.6, fh - 1.6),
            (fl - 0.6, fh - 0.6), (-3.0, fh - 0.6), (-3.9, 0.8)]


def _shoe_path(ctx, fig, ankle, tilt):
    pts = _rot(ankle, tilt, _shoe_base(fig))
    return lambda: p_smooth(ctx, pts, k=0.12)


def draw_walker(ctx, fig, i):
    lw = 2.0
    # A soft shadow on the ground, the same in every frame: the walker stands on something
    # even where the background behind it is sky.
    ctx.save()
    ctx.translate(fig.x + 2, GROUND - 0.6)
    ctx.scale(1.0, 0.17)
    fill(ctx, lambda: p_circle(ctx, 0, 0, 17),
         rad(0, 0, 0, 17, [(0, rgb('#140c1e', 0.55)), (0.6, rgb('#140c1e', 0.35)), (1, rgb('#140c1e', 0))]))
    ctx.restore()
    # find hip height so the lowest shoe touches the ground
    def lowest(hip):
        low = -1e9
        for j in (i, i + 4):
            _, ankle, tilt = _leg(hip, j, fig.L1, fig.L2)
            pts = _rot(ankle, tilt, _shoe_base(fig))
            low = max(low, max(p[1] for p in pts))
        return low
    hip = (fig.x, 0.0)
    hip = (fig.x, GROUND - lowest(hip))

    lean = fig.lean * D
    shoulder = (hip[0] + math.sin(lean) * fig.T, hip[1] - math.cos(lean) * fig.T)
    head = (shoulder[0] + 1.5 + math.sin(lean) * (fig.R + fig.neck),
            shoulder[1] - fig.R - fig.neck)

    def leg(j, far):
        knee, ankle, tilt = _leg(hip, j, fig.L1, fig.L2)
        shade = 0.22 if far else 0.0
        # shoe goes first so the leg overlaps its top
        shoe = _shoe_path(ctx, fig, ankle, tilt)
        solid(ctx, shoe, darker(fig.shoes, shade), lw)
        upper = darker(fig.thigh_col, shade)
        lower = darker(fig.shin_col, shade)
        stroke(ctx, lambda: p_poly(ctx, [hip, knee, ankle], close=False), INK, fig.leg_w + 2 * lw)
        stroke(ctx, lambda: p_poly(ctx, [knee, ankle], close=False), lower, fig.leg_w)
        stroke(ctx, lambda: p_poly(ctx, [hip, knee], close=False), upper, fig.leg_w)
        if fig.shorts is not None:
            # shorts leg: a wider sleeve around the top of the thigh
            mid = (hip[0] + (knee[0] - hip[0]) * 0.75, hip[1] + (knee[1] - hip[1]) * 0.75)
            stroke(ctx, lambda: p_poly(ctx, [hip, mid], close=False), INK, fig.leg_w + 3 + 2 * lw)
            stroke(ctx, lambda: p_poly(ctx, [hip, mid], close=False), darker(fig.shorts, shade), fig.leg_w + 3)
        if fig.sock is not None:
            a2 = (ankle[0] + (knee[0] - ankle[0]) * 0.25, ankle[1] + (knee[1] - ankle[1]) * 0.25)
            stroke(ctx, lambda: p_poly(ctx, [ankle, a2], close=False), darker(fig.sock, shade), fig.leg_w)

    def arm(j, far):
        a = -THIGH[j % 8] * 1.15 * D
        fwd = max(0.0, -THIGH[j % 8]) / 26
        e = (14 + 38 * fwd) * D
        sh = (shoulder[0] - 0.5, shoulder[1] + 2.5)
        elbow = _pt(sh, a, fig.A1)
        hand = _pt(elbow, a + e, fig.A2)
        shade = 0.22 if far else 0.0
        skin = darker(fig.skin, shade)
        stroke(ctx, lambda: p_poly(ctx, [sh, elbow, hand], close=False), INK, fig.arm_w + 2 * lw)
        stroke(ctx, lambda: p_poly(ctx, [elbow, hand], close=False), skin, fig.arm_w)
        sleeve_end = elbow if fig.long_sleeve else (sh[0] + (elbow[0] - sh[0]) * 0.6, sh[1] + (elbow[1] - sh[1]) * 0.6)
        if fig.long_sleeve:
            cuff = (elbow[0] + (hand[0] - elbow[0]) * 0.7, elbow[1] + (hand[1] - elbow[1]) * 0.7)
            stroke(ctx, lambda: p_poly(ctx, [sh, elbow, cuff], close=False), darker(fig.top, shade), fig.arm_w)
        else:
            stroke(ctx, lambda: p_poly(ctx, [sh, sleeve_end], close=False), INK, fig.arm_w + 2.5 + 2 * lw)
            stroke(ctx, lambda: p_poly(ctx, [sh, sleeve_end], close=False), darker(fig.top, shade), fig.arm_w + 2.5)
        solid(ctx, lambda: p_circle(ctx, hand[0], hand[1], fig.arm_w * 0.62), skin, lw * 0.8)

    # far side first
    arm(i + 4, True)
    leg(i + 4, True)
    if fig.kind != 'girl':
        leg(i, False)

    # torso
    tw = fig.torso_w
    def torso():
        x0, y0 = hip[0] - tw / 2, hip[1] + 2
        ctx.move_to(x0 + 1, y0)
        ctx.line_to(x0 + tw - 1, y0)
        ctx.curve_to(x0 + tw + 1, y0 - fig.T * 0.5, shoulder[0] + tw / 2 + 1, shoulder[1] + 4, shoulder[0] + tw / 2 - 1, shoulder[1] - 0.5)
        ctx.curve_to(shoulder[0] + 2, shoulder[1] - 2.5, shoulder[0] - 3, shoulder[1] - 2.5, shoulder[0] - tw / 2 + 0.5, shoulder[1])
        ctx.curve_to(shoulder[0] - tw / 2 - 1, shoulder[1] + 6, x0 - 1.5, y0 - fig.T * 0.4, x0 + 1, y0)
        ctx.close_path()

    if fig.kind == 'girl':
        leg(i, False)
        sway = math.sin(i * math.pi / 4) * 1.2
        hem_y = hip[1] + fig.L1 * 0.78
        def dress():
            ctx.move_to(shoulder[0] - tw / 2 + 0.5, shoulder[1])
            ctx.curve_to(shoulder[0] - 2, shoulder[1] - 2.5, shoulder[0] + 2, shoulder[1] - 2.5, shoulder[0] + tw / 2 - 0.5, shoulder[1])
            ctx.curve_to(shoulder[0] + tw / 2 + 1, shoulder[1] + 6, hip[0] + tw / 2, hip[1] - 6, hip[0] + tw / 2 + 1, hip[1] - 3)
            ctx.line_to(hip[0] + 11 + sway, hem_y - 1)
            ctx.curve_to(hip[0] + 5, hem_y + 2.2, hip[0] - 5, hem_y + 2.2, hip[0] - 11 + sway, hem_y)
            ctx.line_to(hip[0] - tw / 2 - 1, hip[1] - 3)
            ctx.curve_to(hip[0] - tw / 2, hip[1] - 6, shoulder[0] - tw / 2 - 1, shoulder[1] + 6, shoulder[0] - tw / 2 + 0.5, shoulder[1])
            ctx.close_path()
        shaded(ctx, dress, fig.top, lw, shade=(2.0, 0.5), dark=0.18,
               hl=lambda: (stroke(ctx, lambda: (ctx.move_to(hip[0] - 7.5, hip[1] - 3), ctx.line_to(hip[0] + 7.5, hip[1] - 3)),
                                  fig.belt, 2.4),
                           [fill(ctx, lambda: p_circle(ctx, hip[0] + dx, hip[1] + dy, 1.1), lighter(fig.top, 0.55))
                            for dx, dy in ((-5, 4), (2, 6), (6, 1), (-2, 9), (-6, -8), (3, -12), (-1, -5), (5, -7))]))
    else:
        shaded(ctx, torso, fig.top, lw, shade=(2.0, 0.5), dark=0.18,
               hl=lambda: fig.torso_extra(ctx, hip, shoulder) if fig.torso_extra else None)

    # head
    hx, hy, R = head[0], head[1], fig.R
    nose = (hx + R * 0.98, hy + R * 0.12)

    def head_union():
        p_circle(ctx, hx, hy, R)
        p_circle(ctx, nose[0], nose[1], R * 0.22)
    # neck
    stroke(ctx, lambda: p_poly(ctx, [(shoulder[0] + 0.5, shoulder[1] + 1), (hx - 1, hy + R * 0.6)], close=False), INK, 5.5 + 2 * lw)
    stroke(ctx, lambda: p_poly(ctx, [(shoulder[0] + 0.5, shoulder[1] + 1), (hx - 1, hy + R * 0.6)], close=False), darker(fig.skin, 0.12), 5.5)
    if fig.back_hair:
        fig.back_hair(ctx, hx, hy, R, i)
    stroke(ctx, head_union, INK, 2 * lw)
    fill(ctx, head_union, fig.skin)
    # soft shade on the back of the head
    ctx.save()
    ctx.new_path()
    p_circle(ctx, hx, hy, R)
    ctx.clip()
    fill(ctx, lambda: p_circle(ctx, hx + R * 0.35, hy - R * 0.35, R * 1.15), fig.skin)
    ctx.restore()
    # face: eye, brow, mouth, cheek, ear
    ex, ey = hx + R * 0.48, hy - R * 0.08
    fill(ctx, lambda: p_ellipse(ctx, ex, ey, 1.6, 2.3), INK)
    fill(ctx, lambda: p_circle(ctx, ex + 0.4, ey - 0.8, 0.5), WHITE)
    stroke(ctx, lambda: (ctx.move_to(ex - 2.2, ey - 4.0), ctx.line_to(ex + 1.8, ey - 4.4)), darker(fig.hair, 0.1), 1.3)
    fill(ctx, lambda: p_ellipse(ctx, hx + R * 0.35, hy + R * 0.38, 2.2, 1.3), rgb('#ff7b7b', 0.5))
    stroke(ctx, lambda: (ctx.move_to(hx + R * 0.5, hy + R * 0.52),
                         ctx.curve_to(hx + R * 0.62, hy + R * 0.66, hx + R * 0.8, hy + R * 0.62, hx + R * 0.86, hy + R * 0.48)),
           INK, 1.3)
    solid(ctx, lambda: p_ellipse(ctx, hx - R * 0.2, hy + R * 0.12, R * 0.2, R * 0.26), darker(fig.skin, 0.08), 1.3)
    fig.hair_top(ctx, hx, hy, R, i)

    arm(i, False)


# ------------------------------------------------------------------ hair styles
def _man_hair(ctx, hx, hy, R, i):
    hair = rgb('#3a2418')

    def p():
        ctx.move_to(hx + R * 0.75, hy - R * 0.62)
        ctx.curve_to(hx + R * 0.4, hy - R * 1.25, hx - R * 0.9, hy - R * 1.25, hx - R * 1.05, hy - R * 0.2)
        ctx.curve_to(hx - R * 1.1, hy + R * 0.25, hx - R * 0.8, hy + R * 0.5, hx - R * 0.5, hy + R * 0.55)
        ctx.curve_to(hx - R * 0.45, hy + R * 0.1, hx - R * 0.2, hy - R * 0.35, hx + R * 0.1, hy - R * 0.45)
        ctx.curve_to(hx + R * 0.35, hy - R * 0.5, hx + R * 0.6, hy - R * 0.4, hx + R * 0.75, hy - R * 0.62)
        ctx.close_path()
    shaded(ctx, p, hair, 1.8, shade=(1.0, 1.0), dark=0.3,
           hl=lambda: stroke(ctx, lambda: (ctx.move_to(hx - R * 0.5, hy - R * 0.8), ctx.curve_to(hx - R * 0.2, hy - R * 0.95, hx + R * 0.1, hy - R * 0.95, hx + R * 0.3, hy - R * 0.85)),
                             lighter(hair, 0.3), 1.4))
    # moustache
    solid(ctx, lambda: (ctx.move_to(hx + R * 0.55, hy + R * 0.38), ctx.curve_to(hx + R * 0.7, hy + R * 0.25, hx + R * 0.95, hy + R * 0.28, hx + R * 1.02, hy + R * 0.42),
                        ctx.curve_to(hx + R * 0.85, hy + R * 0.5, hx + R * 0.65, hy + R * 0.5, hx + R * 0.55, hy + R * 0.38), ctx.close_path()), hair, 1.0)


def _girl_back_hair(ctx, hx, hy, R, i):
    hair = rgb('#7a3b1c')
    swing = math.sin(i * math.pi / 4 + 0.8) * 2.2
    # ponytail behind the head, swinging with the step

    def tail():
        ctx.move_to(hx - R * 0.7, hy - R * 0.55)
        ctx.curve_to(hx - R * 1.6, hy - R * 0.5 + swing * 0.3, hx - R * 2.0 + swing, hy + R * 0.6, hx - R * 1.7 + swing, hy + R * 1.45)
        ctx.curve_to(hx - R * 1.3 + swing * 0.5, hy + R * 1.1, hx - R * 1.1, hy + R * 0.4, hx - R * 0.8, hy + R * 0.1)
        ctx.close_path()
    shaded(ctx, tail, hair, 1.8, shade=(1, 1), dark=0.3)


def _girl_hair(ctx, hx, hy, R, i):
    hair = rgb('#7a3b1c')

    def p():
        ctx.move_to(hx + R * 0.95, hy - R * 0.25)
        ctx.curve_to(hx + R * 0.8, hy - R * 1.3, hx - R * 1.0, hy - R * 1.35, hx - R * 1.08, hy - R * 0.1)
        ctx.curve_to(hx - R * 1.1, hy + R * 0.5, hx - R * 0.85, hy + R * 0.9, hx - R * 0.55, hy + R * 0.95)
        ctx.curve_to(hx - R * 0.45, hy + R * 0.35, hx - R * 0.3, hy - R * 0.3, hx + R * 0.05, hy - R * 0.45)
        ctx.curve_to(hx + R * 0.5, hy - R * 0.6, hx + R * 0.8, hy - R * 0.3, hx + R * 0.95, hy - R * 0.25)
        ctx.close_path()
    shaded(ctx, p, hair, 1.8, shade=(1, 1), dark=0.3,
           hl=lambda: stroke(ctx, lambda: (ctx.move_to(hx - R * 0.55, hy - R * 0.75), ctx.curve_to(hx - R * 0.2, hy - R * 1.0, hx + R * 0.2, hy - R * 1.0, hx + R * 0.5, hy - R * 0.8)),
                             lighter(hair, 0.35), 1.4))
    # bow at the ponytail root
    bx, by = hx - R * 0.85, hy - R * 0.6
    for sx in (-1, 1):
        solid(ctx, lambda: p_poly(ctx, [(bx, by), (bx + sx * 4.2, by - 3.2), (bx + sx * 4.2, by + 3.2)]), rgb('#ffd23f'), 1.3)
    solid(ctx, lambda: p_circle(ctx, bx, by, 1.6), rgb('#ffd23f'), 1.2)


def _boy_cap(ctx, hx, hy, R, i):
    cap = rgb('#ff7a1a')
    hair = rgb('#5a3a1e')
    # tuft of hair at the back under the cap
    solid(ctx, lambda: (ctx.move_to(hx - R * 0.95, hy - R * 0.35), ctx.curve_to(hx - R * 1.15, hy + R * 0.1, hx - R * 0.9, hy + R * 0.45, hx - R * 0.55, hy + R * 0.4),
                        ctx.curve_to(hx - R * 0.6, hy + R * 0.1, hx - R * 0.5, hy - R * 0.2, hx - R * 0.3, hy - R * 0.35), ctx.close_path()), hair, 1.5)

    def dome():
        ctx.move_to(hx - R * 1.02, hy - R * 0.25)
        ctx.curve_to(hx - R * 1.0, hy - R * 1.35, hx + R * 0.9, hy - R * 1.35, hx + R * 0.98, hy - R * 0.3)
        ctx.close_path()
    shaded(ctx, dome, cap, 1.8, shade=(1.2, 1.2), dark=0.25,
           hl=lambda: fill(ctx, lambda: p_circle(ctx, hx, hy - R * 1.08, 1.4), darker(cap, 0.2)))
    solid(ctx, lambda: (ctx.move_to(hx + R * 0.4, hy - R * 0.38), ctx.line_to(hx + R * 1.65, hy - R * 0.2),
                        ctx.curve_to(hx + R * 1.7, hy - R * 0.05, hx + R * 1.5, hy + R * 0.0, hx + R * 0.4, hy - R * 0.12), ctx.close_path()),
          darker(cap, 0.1), 1.6)


def _man_shirt_extra(ctx, hip, shoulder):
    # belt and a shirt placket
    stroke(ctx, lambda: (ctx.move_to(hip[0] - 8, hip[1]), ctx.line_to(hip[0] + 8, hip[1])), rgb('#3a2418'), 2.4)
    fill(ctx, lambda: p_rrect(ctx, hip[0] + 2, hip[1] - 1.6, 3, 3.2, 0.6), rgb('#f4c542'))
    stroke(ctx, lambda: (ctx.move_to(shoulder[0] + 3.4, shoulder[1] + 1), ctx.line_to(hip[0] + 4.2, hip[1] - 2)), rgb('#ffffff', 0.35), 1.0)


def _boy_shirt_extra(ctx, hip, shoulder):
    # stripe across the T-shirt
    y = (hip[1] + shoulder[1]) / 2 + 1
    fill(ctx, lambda: p_rrect(ctx, hip[0] - 10, y - 1.8, 20, 3.6, 0), rgb('#ffffff', 0.7))


MAN = Figure(kind='man', x=38, L1=13.5, L2=13.5, T=20, R=11, neck=2.0, A1=10.5, A2=10, lean=3,
             leg_w=6.6, arm_w=5.0, torso_w=16, foot=(9.5, 5.4),
             skin=rgb('#e9b48a'), hair=rgb('#3a2418'), top=rgb('#3f8fe0'),
             thigh_col=rgb('#3c4560'), shin_col=rgb('#3c4560'), shoes=rgb('#8a5330'),
             shorts=None, sock=None, long_sleeve=True, belt=None,
             torso_extra=_man_shirt_extra, back_hair=None, hair_top=_man_hair)

GIRL = Figure(kind='girl', x=39, L1=12.5, L2=12.5, T=17, R=11, neck=1.5, A1=9.5, A2=9, lean=2,
              leg_w=5.0, arm_w=4.2, torso_w=13, foot=(7.8, 4.8),
              skin=rgb('#f3c49a'), hair=rgb('#7a3b1c'), top=rgb('#f0476f'),
              thigh_col=rgb('#f3c49a'), shin_col=rgb('#f3c49a'), shoes=rgb('#b3233b'),
              shorts=None, sock=rgb('#fbfbf7'), long_sleeve=False, belt=rgb('#ffd23f'),
              torso_extra=None, back_hair=_girl_back_hair, hair_top=_girl_hair)

BOY = Figure(kind='boy', x=38, L1=10.5, L2=10.5, T=14.5, R=10.5, neck=1.0, A1=8, A2=7.5, lean=3,
             leg_w=4.8, arm_w=4.0, torso_w=13, foot=(7.6, 5.0),
             skin=rgb('#f2c193'), hair=rgb('#5a3a1e'), top=rgb('#3fbf5a'),
             thigh_col=rgb('#f2c193'), shin_col=rgb('#f2c193'), shoes=rgb('#e8ecf3'),
             shorts=rgb('#2f6fd0'), sock=None, long_sleeve=False, belt=None,
             torso_extra=_boy_shirt_extra, back_hair=None, hair_top=_boy_cap)
