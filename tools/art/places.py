"""Where the game puts things on the play screen, level by level, worked out from the
game's rules and the sizes of the images in assets/; and which rows of the tall
background ("fon.jpg") each level shows.

The play screen shows the background's rows 100 * level onward, centred across: for a
picture 1200 wide, its columns 200 .. 999.  Every place here is in screen pixels
(800 x 600); `fon_rect` turns one into the background's pixels for a level.

    /usr/bin/python3 tools/art/places.py        # prints the places of every level
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, 'assets')

SCREEN_W, SCREEN_H = 800, 600
LEVELS = range(1, 20)
FIRST_TRAFFIC_LEVEL = 3     # vehicles need level > 2
FIRST_MOSQUE_LEVEL = 7      # the mosque needs level > 6
VEHICLES = ('bus.png', 'car.png', 'truck.png', 'pick.png')
WALKERS = ('q', 'k', 'o')   # kind 0 stands on the bottom edge; kinds 1 and 2 drift down


def image_size(name, sizes=None):
    if sizes is not None and name in sizes:
        return sizes[name]
    with Image.open(os.path.join(ASSETS, name)) as im:
        return im.size


def fon_left(sizes=None):
    """The background's column under the screen's column 0."""
    return (image_size('fon.jpg', sizes)[0] - SCREEN_W) // 2


def slice_top(level):
    """The background's row under the screen's row 0 at this level."""
    return 100 * level


def fon_rect(rect, level, sizes=None):
    x, y, w, h = rect
    return x + fon_left(sizes), y + slice_top(level), w, h


def buildings(level, sizes=None):
    """name -> (x, y, w, h) of every building that can stand at this level."""
    def at(name, code_x, code_y):
        w, h = image_size(name, sizes)
        x = {-2: SCREEN_W - w, -1: (SCREEN_W - w) // 2}.get(code_x, code_x)
        y = {-2: SCREEN_H - h, -1: (SCREEN_H - h) // 2}.get(code_y, code_y)
        return x, y, w, h
    out = {'office': at('office.png', 0, 32)}
    if level >= FIRST_MOSQUE_LEVEL:
        out['mosque'] = at('mescid.png', -2, 32)
    out['house'] = at('ev.png', -1, -2)
    out['villa'] = at('villa.png', -1, -2)
    out['bank'] = at('bank.png', -2, -2)
    return out


def status_bar_height(sizes=None):
    return image_size('bell.png', sizes)[1]


def vehicle_tops(name, sizes=None):
    """Every row the top of this vehicle can stand at: the first one drives at row 300,
    every later one at a random row between the status bar plus the mosque's height and
    200 above the bottom edge less its own height."""
    h = image_size(name, sizes)[1]
    low = status_bar_height(sizes) + image_size('mescid.png', sizes)[1]
    high = SCREEN_H - h - 200
    return sorted(set(range(low, high + 1)) | {300})


def vehicle_band(level, sizes=None):
    """(top, wheels_top, bottom): the rows any vehicle body covers at this level, and the
    rows its wheels can stand on (its bottom row); None below the traffic levels."""
    if level < FIRST_TRAFFIC_LEVEL:
        return None
    tops, wheels = [], []
    for v in VEHICLES:
        h = image_size(v, sizes)[1]
        ys = vehicle_tops(v, sizes)
        tops.append(min(ys))
        wheels += [y + h - 1 for y in ys]
    return min(tops), min(wheels), max(wheels)


def walker_steps(sizes=None):
    """The places (x, y, w, h) a walker of kind 1 or 2 stands at across the screen: from
    (0, 180) it steps by half its width across and an eighth of its height down, until it
    is past the right edge."""
    w, h = image_size('k1.png', sizes)
    x, y, out = 0, 180, []
    while x <= SCREEN_W:
        x, y = x + w // 2, y + h // 8
        out.append((x, y, w, h))
    return out


def walker_feet(sizes=None):
    """Screen points (x, y) under the feet of a walker of kinds 1 and 2 (the middle of the
    bottom row of its image) at each of its steps, and the row kind 0 walks on."""
    pts = [(x + w // 2, y + h - 1) for x, y, w, h in walker_steps(sizes)]
    return pts, SCREEN_H - 1


def walker_treads(sizes=None, before=0, after=0):
    """(x0, x1, row): the stretch of screen columns the feet of a walker of kind 1 or 2
    cross while it stands at one step, and the row they stand on. Its frames walk the
    figure from the canvas's left part to its right part (make_images.STRIDE), so each
    stretch is the middle half of the canvas. `before` and `after` add as many steps
    beyond the screen's ends, for a picture wider than the screen."""
    w, h = image_size('k1.png', sizes)
    steps = walker_steps(sizes)
    x, y = steps[0][0], steps[0][1]
    dx, dy = w // 2, h // 8
    return [(x + n * dx + w * 0.28, x + n * dx + w * 0.78, y + n * dy + h - 1)
            for n in range(-before, len(steps) + after)]


def describe():
    lines = []
    for lv in LEVELS:
        t = slice_top(lv)
        parts = ['level %2d: background rows %4d..%4d' % (lv, t, t + SCREEN_H - 1)]
        for name, (x, y, w, h) in buildings(lv).items():
            parts.append('%s base row %d (x %d..%d)' % (name, t + y + h - 1, x, x + w - 1))
        band = vehicle_band(lv)
        if band:
            parts.append('vehicles rows %d..%d, wheels %d..%d' % (t + band[0], t + band[2], t + band[1], t + band[2]))
        pts, row0 = walker_feet()
        parts.append('walkers feet rows %d..%d and %d' % (t + pts[0][1], t + pts[-1][1], t + row0))
        lines.append('; '.join(parts))
    return '\n'.join(lines)


if __name__ == '__main__':
    print(describe())
