#!/usr/bin/python3
"""Draws every image of the game into assets/ (and the desktop icons into
packaging/icons/).  Run from the repository root:

    /usr/bin/python3 tools/art/make_images.py

Output is deterministic: all randomness comes from fixed seeds.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import img_city  # noqa: E402
import img_people  # noqa: E402
import img_scenes  # noqa: E402
import img_sprites  # noqa: E402
from img_kit import canvas, draw_fitted, save_png, save_jpg  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, 'assets')
ICONS = os.path.join(ROOT, 'packaging', 'icons')

# name -> (width, height); the game lays out its screens around these sizes
SIZES = {
    'fon.jpg': (1200, 2600), 'meg.jpg': (800, 600),
    'b_but.png': (160, 56), 'bb_but.png': (160, 56), 'g_but.png': (160, 56),
    'bg_but.png': (160, 56), 'r_but.png': (160, 56), 'br_but.png': (160, 56),
    'virus.png': (48, 48), 'virus2.png': (48, 48), 'evil.png': (56, 56),
    'office.png': (170, 140), 'mescid.png': (160, 170), 'ev.png': (170, 140),
    'villa.png': (220, 150), 'hospital.png': (170, 140), 'bank.png': (170, 140),
    'blu.png': (40, 40), 'heart.png': (40, 40), 'atm.png': (40, 40),
    'bus.png': (180, 80), 'car.png': (130, 60), 'truck.png': (170, 85), 'pick.png': (140, 65),
    'emo.png': (64, 64), 'emo_bad.png': (64, 64), 'emo_love.png': (64, 64),
    'emo_cool.png': (64, 64), 'emo_cry.png': (64, 64),
    'bell.png': (32, 32), 'virus_ico.png': (32, 32), 'heart_ico.png': (32, 32),
    'speed.png': (32, 32), 'lev.png': (32, 32),
}
for _p in 'qko':
    for _i in range(1, 9):
        SIZES['%s%d.png' % (_p, _i)] = (80, 80)

ICON_SIZES = (16, 32, 48, 64, 128, 256)
# The browser page's icons (its web app manifest asks for these two sizes).
WEB = os.path.join(ROOT, 'web')
WEB_ICON_SIZES = (192, 512)
VEHICLES = ('bus.png', 'car.png', 'truck.png', 'pick.png')
BUTTONS = ('b_but.png', 'bb_but.png', 'g_but.png', 'bg_but.png', 'r_but.png', 'br_but.png')


# Free-floating sprites keep this many fully transparent pixels on every side, so nothing
# of them reads as cut by its canvas; what stands on the ground keeps them on three sides.
MARGIN = 2


def sprite(name, draw, fit=None):
    """fit: None draws as is; 'free' fits the drawing inside the margin on every side;
    'floor' on the top, left and right, standing on the bottom edge."""
    w, h = SIZES[name]
    if fit is None:
        surf, ctx = canvas(w, h)
        draw(ctx)
    else:
        surf, = draw_fitted(w, h, [draw], MARGIN, None if fit == 'free' else h)
    save_png(surf, os.path.join(ASSETS, name))


def status_icon(name, draw):
    """A status-bar icon on its own dark tag, so it reads over every level's sky, city and
    park; the tag points right, at the number the game writes after it."""
    w, h = SIZES[name]
    art, = draw_fitted(ART_BOX, ART_BOX, [draw], 0)
    surf, ctx = canvas(w, h)
    img_sprites.status_tag(ctx, w, h, MARGIN, TAG_LEFT)
    ctx.set_source_surface(art, TAG_LEFT + 1.5, (h - ART_BOX) / 2)
    ctx.paint()
    save_png(surf, os.path.join(ASSETS, name))


ART_BOX = 20   # the icon's art inside its tag
TAG_LEFT = 6   # the tag's clear columns on the left: 26 px from the number before, 22 to its own


def make_sprites():
    sprite('virus.png', lambda c: img_sprites.virus(c), 'free')
    sprite('virus2.png', lambda c: img_sprites.virus2(c), 'free')
    sprite('evil.png', img_sprites.evil, 'free')
    status_icon('virus_ico.png', lambda c: img_sprites.virus(c, 16, 16, 0.68))
    # The faces are laid out by hand around the lives badge (see img_sprites.face).
    for name, mood in (('emo.png', 'calm'), ('emo_bad.png', 'bad'), ('emo_love.png', 'love'),
                       ('emo_cool.png', 'cool'), ('emo_cry.png', 'cry')):
        sprite(name, lambda c, m=mood: img_sprites.face(c, m, badge=True))
    sprite('heart.png', lambda c: img_sprites.heart(c, 20, 20.5, 17, 2.4), 'free')
    status_icon('heart_ico.png', lambda c: img_sprites.heart(c, 16, 16.5, 13.5, 2.2))
    sprite('blu.png', img_sprites.mask, 'free')
    sprite('atm.png', img_sprites.atm, 'free')
    status_icon('bell.png', img_sprites.coin)
    status_icon('speed.png', img_sprites.speedometer)
    status_icon('lev.png', img_sprites.star)
    for prefix, colour in (('b', 'b'), ('g', 'g'), ('r', 'r')):
        base = img_sprites.BUTTON_COLOURS[colour]
        sprite('%s_but.png' % prefix, lambda c, b=base: img_sprites.button(c, b, False))
        sprite('b%s_but.png' % prefix if prefix != 'b' else 'bb_but.png',
               lambda c, b=base: img_sprites.button(c, b, True))


def make_city():
    # Every building stands on a ground of its own, so it reads as standing wherever the
    # background behind it is: sky, street or the metro tunnel.
    for name, ground in (('office', 'pave'), ('mescid', 'pave'), ('ev', 'lawn'), ('villa', 'lawn'),
                         ('hospital', 'pave'), ('bank', 'pave')):
        w, h = SIZES[name + '.png']
        top = h - img_city.PLINTH
        body, = draw_fitted(w, h, [getattr(img_city, name)], MARGIN, top + img_city.PLINTH_SINK)
        surf, ctx = canvas(w, h)
        img_city.plinth(ctx, w, h, ground)
        ctx.set_source_surface(body)
        ctx.paint()
        save_png(surf, os.path.join(ASSETS, name + '.png'))
    for name in ('bus', 'car', 'truck', 'pick'):
        sprite(name + '.png', getattr(img_city, name), 'floor')


# The game moves a walker once per cycle of its eight frames, by half the image's width, on
# the cycle's first frame. So the figure walks across its canvas instead: frame i stands
# STRIDE * i / 7 px right of frame 0, and the game's step of 40 takes the last frame's
# figure on by the rest, to where the next cycle's first frame begins.
STRIDE = 34


def make_walkers():
    # One fit for all eight frames of a walker, so it keeps its size as it walks.
    for prefix, fig in (('k', img_people.MAN), ('q', img_people.GIRL), ('o', img_people.BOY)):
        w, h = SIZES['%s1.png' % prefix]
        frames = [lambda c, j=i: img_people.draw_walker(c, fig, j) for i in range(8)]
        for i, fitted in enumerate(draw_fitted(w - STRIDE, h, frames, MARGIN, h)):
            surf, ctx = canvas(w, h)
            ctx.set_source_surface(fitted, round(STRIDE * i / 7), 0)
            ctx.paint()
            save_png(surf, os.path.join(ASSETS, '%s%d.png' % (prefix, i + 1)))


def make_scenes():
    save_jpg(img_scenes.background(), os.path.join(ASSETS, 'fon.jpg'))
    save_jpg(img_scenes.defeat(), os.path.join(ASSETS, 'meg.jpg'))


def make_icons():
    for s in ICON_SIZES:
        d = os.path.join(ICONS, str(s))
        os.makedirs(d, exist_ok=True)
        surf, ctx = canvas(s, s)
        img_sprites.face(ctx, 'calm', s)
        save_png(surf, os.path.join(d, 'tulmerok.png'))
    for s in WEB_ICON_SIZES:
        surf, ctx = canvas(s, s)
        img_sprites.face(ctx, 'calm', s)
        save_png(surf, os.path.join(WEB, 'icon-%d.png' % s))
    # The maskable icon for the manifest: the face within the middle 80 % every launcher's
    # mask keeps, on the page's black.
    surf, ctx = canvas(512, 512)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    ctx.translate(512 * 0.15, 512 * 0.15)
    img_sprites.face(ctx, 'calm', 512 * 0.7)
    save_png(surf, os.path.join(WEB, 'icon-maskable-512.png'))


# ------------------------------------------------------------------ self-check
def png_info(path):
    with open(path, 'rb') as f:
        head = f.read(33)
    assert head[:8] == b'\x89PNG\r\n\x1a\n', path + ': not a PNG'
    w, h, depth, ctype = struct.unpack('>IIBB', head[16:26])
    return w, h, depth, ctype


def jpeg_info(path):
    """(width, height, components, baseline) from the first SOF marker."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:2] == b'\xff\xd8', path + ': not a JPEG'
    i = 2
    while i < len(data):
        assert data[i] == 0xFF, path + ': broken marker chain'
        marker = data[i + 1]
        length = struct.unpack('>H', data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = struct.unpack('>HH', data[i + 5:i + 9])
            return w, h, data[i + 9], marker == 0xC0
        i += 2 + length
    raise AssertionError(path + ': no frame header')


def self_check():
    size = {}
    for name, want in SIZES.items():
        path = os.path.join(ASSETS, name)
        if name.endswith('.png'):
            w, h, depth, ctype = png_info(path)
            assert (ctype, depth) == (6, 8), '%s: PNG colour type %d depth %d, want RGBA8' % (name, ctype, depth)
        else:
            w, h, comps, baseline = jpeg_info(path)
            assert comps == 3 and baseline, '%s: want a baseline RGB JPEG' % name
        assert (w, h) == want, '%s is %dx%d, want %dx%d' % (name, w, h, want[0], want[1])
        size[name] = (w, h)
    for s in ICON_SIZES:
        w, h, depth, ctype = png_info(os.path.join(ICONS, str(s), 'tulmerok.png'))
        assert (w, h, ctype) == (s, s, 6), 'icon %d wrong' % s
    # the hearts row and the start layout leave this much room
    assert size['heart.png'][0] <= 200 and size['heart.png'][1] <= (300 - 32) / 2
    assert size['evil.png'][0] + size['virus.png'][0] + size['mescid.png'][0] <= 800
    for v in VEHICLES:
        assert 32 + 170 + size[v][1] <= 400, v + ' too tall for the road'
    assert len({size[b] for b in BUTTONS}) == 1, 'buttons differ in size'


def main():
    os.makedirs(ASSETS, exist_ok=True)
    only = set(sys.argv[1:])
    steps = (('sprites', make_sprites), ('city', make_city), ('walkers', make_walkers),
             ('scenes', make_scenes), ('icons', make_icons))
    for key, step in steps:
        if not only or key in only:
            step()
    if not only:
        self_check()
        print('all %d images written and checked' % (len(SIZES) + len(ICON_SIZES)))


if __name__ == '__main__':
    main()
