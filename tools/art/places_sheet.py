#!/usr/bin/python3
"""Draws, for every level 1 .. 19, the slice of the background that level shows with the
game's places over it: the buildings as they stand, the band the vehicles drive in
(orange: their bodies; red: the rows their wheels can stand on), and the walkers at their
steps (kinds 1 and 2 along the slope, kind 0 on the bottom edge).  One sheet of all 19,
for checking by eye that every place has ground under it.

    /usr/bin/python3 tools/art/places_sheet.py [OUT.png] [SCALE]

OUT defaults to docs/screenshots/places.png, SCALE to 0.4.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import places  # noqa: E402

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
COLUMNS = 5
PAD = 8


def sprite(name):
    return Image.open(os.path.join(places.ASSETS, name)).convert('RGBA')


def level_view(fon, level):
    left, top = places.fon_left(), places.slice_top(level)
    view = fon.crop((left, top, left + places.SCREEN_W, top + places.SCREEN_H)).convert('RGBA')
    over = Image.new('RGBA', view.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    band = places.vehicle_band(level)
    if band:
        body, wheels, bottom = band
        d.rectangle([0, body, places.SCREEN_W - 1, bottom], fill=(255, 150, 0, 40), outline=(255, 150, 0, 255), width=2)
        d.rectangle([0, wheels, places.SCREEN_W - 1, bottom], fill=(255, 40, 40, 60))
    view = Image.alpha_composite(view, over)
    b = places.buildings(level)
    for name, file in (('office', 'office.png'), ('mosque', 'mescid.png'), ('house', 'ev.png'), ('bank', 'bank.png')):
        if name in b:
            x, y, _, _ = b[name]
            view.alpha_composite(sprite(file), (x, y))
    # the villa's outline over the house: it stands wider and taller
    d = ImageDraw.Draw(view)
    x, y, w, h = b['villa']
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=(255, 255, 255, 255), width=2)
    walker = sprite('k1.png')
    for i, (x, y, w, h) in enumerate(places.walker_steps()):
        if i % 4 == 1:
            view.alpha_composite(walker, (x, y)) if x + w <= places.SCREEN_W else None
    pts, row0 = places.walker_feet()
    d.line(pts, fill=(80, 255, 255, 255), width=3)
    d.line([(0, row0), (places.SCREEN_W, row0)], fill=(80, 255, 255, 255), width=3)
    girl = sprite('q1.png')
    view.alpha_composite(girl, (40, places.SCREEN_H - girl.height))
    if band:
        car = sprite('car.png')
        view.alpha_composite(car, (560, band[2] - car.height + 1))
        bus = sprite('bus.png')
        view.alpha_composite(bus, (180, band[0]))
    return view


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(places.ROOT, 'docs', 'screenshots', 'places.png')
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 0.4
    fon = Image.open(os.path.join(places.ASSETS, 'fon.jpg')).convert('RGB')
    tw, th = int(places.SCREEN_W * scale), int(places.SCREEN_H * scale)
    levels = list(places.LEVELS)
    rows = (len(levels) + COLUMNS - 1) // COLUMNS
    label_h = 22
    sheet = Image.new('RGB', (COLUMNS * (tw + PAD) + PAD, rows * (th + label_h + PAD) + PAD), (40, 40, 46))
    font = ImageFont.truetype(FONT, 15)
    d = ImageDraw.Draw(sheet)
    for i, level in enumerate(levels):
        cx = PAD + (i % COLUMNS) * (tw + PAD)
        cy = PAD + (i // COLUMNS) * (th + label_h + PAD)
        d.text((cx, cy), 'level %d  (rows %d..%d)' % (level, places.slice_top(level), places.slice_top(level) + 599),
               fill=(235, 235, 235), font=font)
        sheet.paste(level_view(fon, level).convert('RGB').resize((tw, th), Image.LANCZOS), (cx, cy + label_h))
    # the legend in the free cell
    cx = PAD + (len(levels) % COLUMNS) * (tw + PAD)
    cy = PAD + (len(levels) // COLUMNS) * (th + label_h + PAD) + label_h
    for k, (col, text) in enumerate((((255, 150, 0), 'vehicle bodies'), ((255, 60, 60), 'vehicle wheels'),
                                     ((80, 255, 255), 'walkers\' feet'), ((255, 255, 255), 'villa'))):
        d.rectangle([cx, cy + k * 24, cx + 16, cy + k * 24 + 16], fill=col)
        d.text((cx + 24, cy + k * 24), text, fill=(235, 235, 235), font=font)
    sheet.save(out)
    print('wrote', out)


if __name__ == '__main__':
    main()
