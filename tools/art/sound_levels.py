#!/usr/bin/python3
"""Prints the levels of every WAV in a folder (default assets/):

    /usr/bin/python3 tools/art/sound_levels.py [FOLDER]

peak      highest sample, dBFS
loud      RMS over the 10 ms blocks whose own RMS is above -40 dBFS: the loudness
          of the part that sounds, so a short effect and a long jingle compare fairly
silent@   time after which every 5 ms block stays below -50 dBFS peak
cut       when the game stops the sound (the end of its pause or its screen's time)

The same measures are held by tests/assets_test.cpp for every file.
"""
import os
import sys
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# When the game stops each sound: the pause of an effect, the time a message screen
# shows before it stops its sound, and the title music's pause.
CUT = {'crash.wav': 0.1, 'punch.wav': 0.1, 'bite.wav': 0.1, 'cry.wav': 0.3, 'laugh.wav': 0.3,
       'horn.wav': 0.5, 'tada.wav': 1.0, 'win.wav': 6.0, 'fail.wav': 7.0, 'selvan.wav': 15.5}
GATE_DB = -40.0
SILENT_DB = -50.0


def read(path):
    with wave.open(path, 'rb') as w:
        assert w.getsampwidth() == 2
        x = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float64) / 32768.0
        return x.reshape(-1, w.getnchannels()), w.getframerate()


def db(v):
    return 20 * np.log10(max(v, 1e-12))


def blocks(x, n):
    m = len(x) // n * n
    return x[:m].reshape(-1, n, x.shape[1])


def loudness(x, rate):
    b = blocks(x, int(rate * 0.010))
    ms = (b ** 2).mean(axis=(1, 2))
    loud = ms[ms > 10 ** (GATE_DB / 10)]
    return db(np.sqrt(loud.mean())) if len(loud) else -np.inf


def silent_from(x, rate):
    n = int(rate * 0.005)
    peaks = np.abs(np.pad(x, [(0, -len(x) % n), (0, 0)])).reshape(-1, n, x.shape[1]).max(axis=(1, 2))
    loud = np.nonzero(peaks >= 10 ** (SILENT_DB / 20))[0]
    return 0.0 if len(loud) == 0 else (loud[-1] + 1) * n / rate


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'assets')
    print('%-12s %8s %8s %8s %8s %6s' % ('file', 'length s', 'peak dB', 'loud dB', 'silent@', 'cut'))
    for name in sorted(n for n in os.listdir(folder) if n.endswith('.wav')):
        x, rate = read(os.path.join(folder, name))
        print('%-12s %8.3f %8.2f %8.2f %8.3f %6s' % (name, len(x) / rate, db(np.abs(x).max()),
                                                  loudness(x, rate), silent_from(x, rate),
                                                  CUT.get(name, '?')))


if __name__ == '__main__':
    main()
