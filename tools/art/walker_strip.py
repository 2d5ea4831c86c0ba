#!/usr/bin/python3
"""A strip of consecutive frames of a walker from the real game's rules: runs a replay
scenario through tulmerok-replay, takes a screenshot of every frame in a range and cuts
the same window out of each, so that a walker that walks (and does not slide, then jump)
can be seen frame by frame.

    /usr/bin/python3 tools/art/walker_strip.py [SCENARIO.json] [OUT.png] [FIRST] [COUNT]

Defaults: docs/screenshots/walker.json, docs/screenshots/walker_strip.png, frames 46 to
46 + 30 (ten animation frames: the walker's step lands between the eighth and the ninth).
Needs a release build (build/release/tulmerok-replay).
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
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
PER_ROW = 10


def main():
    scenario = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'docs', 'screenshots', 'walker.json')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'docs', 'screenshots', 'walker_strip.png')
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 46
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    with tempfile.TemporaryDirectory() as tmp:
        args = [REPLAY, '--assets', os.path.join(ROOT, 'assets')]
        for f in range(first, first + count):
            args += ['--screenshot', '%d=%s' % (f, os.path.join(tmp, '%d.png' % f))]
        env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
        trace = subprocess.run(args + [scenario], check=True, capture_output=True, text=True, env=env).stdout
        states = {}
        for line in trace.splitlines():
            rec = json.loads(line)
            if 'f' in rec:
                states[rec['f']] = rec['state']
        # one window for every frame: from the walker's place at the first frame to a
        # step beyond it, so its own motion shows against the background
        s0 = states[first]
        x0, y0 = s0['qiz_kor'] - 10, s0['qiz2_kor'] - 10
        w, h = s0['qiz_x'] + 70, s0['qiz_y'] + 30
        font = ImageFont.truetype(FONT, 11)
        cols = min(count, PER_ROW)
        rows = (count + PER_ROW - 1) // PER_ROW
        sheet = Image.new('RGB', (cols * (w + 4) + 4, rows * (h + 18) + 4), (40, 40, 46))
        d = ImageDraw.Draw(sheet)
        for i, f in enumerate(range(first, first + count)):
            shot = Image.open(os.path.join(tmp, '%d.png' % f)).convert('RGB')
            cx, cy = 4 + (i % PER_ROW) * (w + 4), 4 + (i // PER_ROW) * (h + 18)
            sheet.paste(shot.crop((x0, y0, x0 + w, y0 + h)), (cx, cy + 14))
            st = states[f]
            d.text((cx, cy), 'f%d  frame %d  x %d' % (f, (st['t'] // 3) % 8, st['qiz_kor']), fill=(230, 230, 230), font=font)
        sheet.save(out)
    print('wrote', out)


if __name__ == '__main__':
    main()
