#!/usr/bin/python3
"""Before and after: the busy frames of docs/screenshots/l*.json played with two sets of
assets side by side, for reviewing a change of the art.

    git archive OLD assets | tar -x -C /tmp/old
    /usr/bin/python3 tools/art/compare_levels.py /tmp/old/assets assets OUT.png [LEVEL...]

LEVELs default to 1 8 13 19. Needs a release build (build/release/tulmerok-replay).
"""
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
REPLAY = os.path.join(ROOT, 'build', 'release', 'tulmerok-replay')
SHOTS = os.path.join(ROOT, 'docs', 'screenshots')
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
SCALE = 0.5


def shoot(assets, level, out):
    scenario = os.path.join(SHOTS, 'l%d.json' % level)
    with open(scenario) as f:
        last = json.load(f)['frames']
    env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
    subprocess.run([REPLAY, '--assets', assets, '--screenshot', '%d=%s' % (last, out), scenario],
                   check=True, stdout=subprocess.DEVNULL, env=env)
    return Image.open(out).convert('RGB')


def main():
    before, after, out = sys.argv[1:4]
    levels = [int(a) for a in sys.argv[4:]] or [1, 8, 13, 19]
    w, h = int(800 * SCALE), int(600 * SCALE)
    label = 22
    sheet = Image.new('RGB', (2 * w + 12, len(levels) * (h + label + 4) + 4), (40, 40, 46))
    d = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 14)
    with tempfile.TemporaryDirectory() as tmp:
        for row, level in enumerate(levels):
            y = 4 + row * (h + label + 4)
            for col, (name, assets) in enumerate((('before', before), ('after', after))):
                im = shoot(assets, level, os.path.join(tmp, '%s%d.png' % (name, level)))
                x = 4 + col * (w + 4)
                d.text((x, y), 'level %d, %s' % (level, name), fill=(235, 235, 235), font=font)
                sheet.paste(im.resize((w, h), Image.LANCZOS), (x, y + label))
    sheet.save(out)
    print('wrote', out)


if __name__ == '__main__':
    main()
