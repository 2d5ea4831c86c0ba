#!/usr/bin/python3
"""Composes every image in assets/ on one labelled review sheet.

    /usr/bin/python3 tools/art/contact_sheet.py OUT.png [SCALE]

Sprites sit on a half light / half dark checkered tile so both alpha edges
and contrast against bright and dark backgrounds can be judged.  The large
pictures are shown shrunk to fit a cell.  SCALE (default 1) magnifies the
small sprites with nearest-neighbour sampling.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, 'assets')
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
BIG = 320          # longest side of the shrunk large pictures
PAD = 10


def checker(w, h, a=(150, 150, 150), b=(120, 120, 120), cell=8, dark=False):
    img = Image.new('RGB', (w, h), a)
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=b)
    if dark:
        # right half dark: sprites must read on both
        half = Image.new('RGB', (w - w // 2, h), (40, 44, 56))
        dd = ImageDraw.Draw(half)
        for y in range(0, h, cell):
            for x in range(0, w - w // 2, cell):
                if (x // cell + y // cell) % 2:
                    dd.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(28, 30, 40))
        img.paste(half, (w // 2, 0))
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/contact.png'
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    names = sorted(n for n in os.listdir(ASSETS) if n.lower().endswith(('.png', '.jpg')))
    font = ImageFont.truetype(FONT, 12)
    tiles = []
    for n in names:
        im = Image.open(os.path.join(ASSETS, n))
        label = '%s  %dx%d %s' % (n, im.width, im.height, im.mode)
        im = im.convert('RGBA')
        if max(im.size) > BIG:
            f = BIG / max(im.size)
            im = im.resize((max(1, round(im.width * f)), max(1, round(im.height * f))), Image.LANCZOS)
        elif scale > 1:
            im = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
        w = max(im.width * 2 + PAD * 3, 170)
        h = im.height + PAD * 2 + 18
        tile = checker(w, h, dark=True)
        tile.paste(im, (PAD, PAD), im)
        tile.paste(im, (w - PAD - im.width, PAD), im)
        ImageDraw.Draw(tile).text((4, h - 16), label, fill=(255, 255, 255), font=font,
                                  stroke_width=2, stroke_fill=(0, 0, 0))
        tiles.append(tile)

    # simple shelf packing
    sheet_w = 1800
    x = y = 0
    row_h = 0
    places = []
    for t in tiles:
        if x + t.width > sheet_w:
            x, y, row_h = 0, y + row_h + 4, 0
        places.append((x, y))
        x += t.width + 4
        row_h = max(row_h, t.height)
    sheet = Image.new('RGB', (sheet_w, y + row_h), (70, 70, 76))
    for t, p in zip(tiles, places):
        sheet.paste(t, p)
    sheet.save(out)
    print('wrote', out, sheet.size)


if __name__ == '__main__':
    main()
