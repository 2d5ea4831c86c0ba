#!/usr/bin/python3
"""Synthesizes every sound of the game and writes them to assets/*.wav.

Run from the repository root:  /usr/bin/python3 tools/art/make_sounds.py

Everything is made from scratch with numpy: additive oscillators (each partial
stays below Nyquist, so slides and vibrato never alias), envelopes, FFT
filters for noise, and a convolution reverb with a synthetic impulse
response. Every random source has a fixed seed, so a run writes the same
bytes every time.

The game stops each effect when its pause ends, so each effect says what it
means inside that pause; the self-check at the bottom holds them to it.
"""

import os
import wave

import numpy as np

from sound_levels import CUT, loudness, silent_from

SR = 44100
# Every sound sits at one loudness (RMS of the part that sounds, see sound_levels.py);
# the peaks stay below this ceiling, a limiter pulls down the few that would not.
LOUD_DB = -14.0
PEAK_MAX_DBFS = -1.0
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


# ----------------------------------------------------------------------------
# Pitch
# ----------------------------------------------------------------------------

_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4' -> 69, 'C#5' -> 73, 'Bb3' -> 58."""
    step = _STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(note):
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def cents(c):
    return 2.0 ** (np.asarray(c) / 1200.0)


# ----------------------------------------------------------------------------
# Time, envelopes, pitch contours
# ----------------------------------------------------------------------------

def samples(seconds):
    return int(round(seconds * SR))


def timeline(seconds):
    return np.arange(samples(seconds)) / SR


def fade(x, fade_in=0.003, fade_out=0.006):
    """Raised-cosine edges so nothing starts or stops with a click."""
    x = np.array(x, dtype=np.float64)
    n_in, n_out = samples(fade_in), samples(fade_out)
    if n_in:
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, np.pi, n_in))
        x[:n_in] = (x[:n_in].T * ramp).T
    if n_out:
        ramp = 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, n_out))
        x[-n_out:] = (x[-n_out:].T * ramp).T
    return x


def adsr(gate, attack, decay, sustain, release):
    """Gate-length ADSR; the release tail is appended after the gate."""
    n_gate, n_rel = samples(gate), max(samples(release), 1)
    t = np.arange(n_gate) / SR
    env = np.where(t < attack, t / max(attack, 1e-9),
                   sustain + (1.0 - sustain) * np.exp(-(t - attack) / max(decay, 1e-9)))
    level = env[-1] if n_gate else 0.0
    tail = level * (1.0 - np.linspace(0.0, 1.0, n_rel)) ** 2
    return np.concatenate([env, tail])


def perc(seconds, attack, tau):
    """Percussive envelope: short linear attack, exponential decay."""
    t = timeline(seconds)
    return np.where(t < attack, t / max(attack, 1e-9), np.exp(-(t - attack) / tau))


def glide(seconds, points):
    """Piecewise-linear contour through (time, value) points, held at the ends."""
    t = timeline(seconds)
    times, values = zip(*points)
    return np.interp(t, times, values)


def vibrato(seconds, rate, depth_cents, delay=0.0, rise=0.15):
    """Pitch multiplier for a vibrato that fades in after `delay`."""
    t = timeline(seconds)
    depth = depth_cents * np.clip((t - delay) / rise, 0.0, 1.0)
    return cents(depth * np.sin(2 * np.pi * rate * t))


def scoop(seconds, from_cents, tau):
    """Pitch multiplier that starts off-pitch and settles, like a lip or a voice."""
    t = timeline(seconds)
    return cents(from_cents * np.exp(-t / tau))


# ----------------------------------------------------------------------------
# Oscillators
# ----------------------------------------------------------------------------

def sine(freq, seconds=None):
    """Sine with a constant or per-sample frequency (Hz)."""
    freq = np.full(samples(seconds), float(freq)) if np.ndim(freq) == 0 else np.asarray(freq, dtype=np.float64)
    return np.sin(2 * np.pi * np.cumsum(freq) / SR)


def harmonic_tone(freq, spectrum, seconds=None, top=16000.0, max_k=80):
    """Additive oscillator: sum of harmonics k*f0 weighted by spectrum(k, fk).

    `freq` is a constant or a per-sample fundamental; `spectrum` returns a
    scalar or a per-sample amplitude for harmonic k at frequencies fk. Partials
    fade out between 0.7*top and top, so the tone is band-limited even while
    the pitch slides.
    """
    freq = np.full(samples(seconds), float(freq)) if np.ndim(freq) == 0 else np.asarray(freq, dtype=np.float64)
    phase = 2 * np.pi * np.cumsum(freq) / SR
    out = np.zeros_like(freq)
    k_count = min(max_k, int(top / max(freq.min(), 1.0)))
    for k in range(1, k_count + 1):
        fk = k * freq
        taper = np.clip((top - fk) / (0.3 * top), 0.0, 1.0)
        amp = spectrum(k, fk) * taper
        if np.max(np.abs(amp)) < 1e-5:
            continue
        out += amp * np.sin(k * phase)
    return out


# Source spectra (amplitude of harmonic k).
def saw_k(k):
    return 1.0 / k


def square_k(k):
    return (k % 2) / k


def pulse_k(duty):
    return lambda k: abs(np.sin(np.pi * k * duty)) / k


def triangle_k(k):
    return (k % 2) / (k * k)


def noise(rng, seconds):
    return rng.standard_normal(samples(seconds))


def sample_hold(x, hold):
    """Crude rate reduction: the grit of a crunch."""
    idx = (np.arange(len(x)) // hold) * hold
    return x[idx]


# ----------------------------------------------------------------------------
# Filters (as magnitude curves: used per harmonic and on FFT'd noise)
# ----------------------------------------------------------------------------

def lowpass(f, fc, q=0.707):
    """Magnitude of a 2-pole resonant low-pass at frequency f."""
    r = np.asarray(f) / fc
    return 1.0 / np.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def highpass(f, fc, q=0.707):
    r = np.maximum(np.asarray(f), 1e-6) / fc
    return r * r / np.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def peak(f, centre, bandwidth):
    """Magnitude of a 2-pole band-pass (unity at the centre): a formant."""
    f = np.maximum(np.asarray(f), 1e-6)
    q = centre / bandwidth
    return 1.0 / np.sqrt(1.0 + q * q * (f / centre - centre / f) ** 2)


def fft_filter(x, gain):
    """Zero-phase filtering of a (noise) signal by the magnitude curve gain(f)."""
    n = len(x)
    nfft = 1 << int(np.ceil(np.log2(n + 4096)))
    spectrum = np.fft.rfft(x, nfft)
    f = np.fft.rfftfreq(nfft, 1.0 / SR)
    return np.fft.irfft(spectrum * gain(f), nfft)[:n]


def soft_clip(x, drive):
    return np.tanh(drive * x) / np.tanh(drive)


def formants_gain(formants, f):
    return sum(g * peak(f, centre, bw) for centre, bw, g in formants)


# ----------------------------------------------------------------------------
# Instruments
# ----------------------------------------------------------------------------

def voice(f0, formants, tilt=1.1, top=9000.0):
    """Formant voice: a glottal-like harmonic source shaped by moving formants.

    formants: list of (centre Hz or per-sample array, bandwidth Hz, gain)."""
    return harmonic_tone(f0, lambda k, fk: k ** -tilt * formants_gain(formants, fk), top=top)


def brass(f0, env, bright=(1.5, 7.0), body=1200.0):
    """Brass-like tone: saw partials behind a low-pass that opens with the envelope."""
    env = np.asarray(env)
    fc = float(np.mean(f0)) * (bright[0] + bright[1] * env)

    def spectrum(k, fk):
        return saw_k(k) * lowpass(fk, fc, 0.9) * (0.7 + 0.6 * peak(fk, body, 1500.0))

    return harmonic_tone(f0, spectrum) * env


def bell(freq, seconds, tau=0.25):
    """Glockenspiel-like: inharmonic partials, higher ones dying faster."""
    t = timeline(seconds)
    out = np.zeros_like(t)
    for ratio, amp, life in ((1.0, 1.0, 1.0), (2.76, 0.35, 0.45), (5.40, 0.12, 0.25)):
        if freq * ratio < 16000:
            out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / (tau * life))
    return out * np.clip(t / 0.002, 0, 1)


def kick(rng, seconds=0.32):
    t = timeline(seconds)
    f = 48.0 + 110.0 * np.exp(-t / 0.035)
    body = sine(f) * perc(seconds, 0.002, 0.16)
    click = fft_filter(noise(rng, seconds), lambda f: highpass(f, 1500)) * perc(seconds, 0.0005, 0.004)
    return soft_clip(body + 0.4 * click, 1.6)


def snare(rng, seconds=0.22, tone=190.0):
    t = timeline(seconds)
    body = (np.sin(2 * np.pi * tone * t) + 0.5 * np.sin(2 * np.pi * tone * 1.75 * t)) * perc(seconds, 0.001, 0.05)
    rattle = fft_filter(noise(rng, seconds), lambda f: highpass(f, 1800) * lowpass(f, 9000))
    return 0.6 * body + 0.45 * rattle * perc(seconds, 0.001, 0.07)


def hat(rng, open_=False):
    seconds = 0.25 if open_ else 0.06
    hiss = fft_filter(noise(rng, seconds), lambda f: highpass(f, 7000, 1.2) * lowpass(f, 14000))
    return hiss * perc(seconds, 0.0008, 0.09 if open_ else 0.014)


def cymbal(rng, seconds=1.6, tau=0.55):
    t = timeline(seconds)
    hiss = fft_filter(noise(rng, seconds), lambda f: highpass(f, 3500) * (0.6 + peak(f, 7500, 5000)))
    shimmer = sum(a * np.sin(2 * np.pi * f * t + p) for f, a, p in
                  ((3150, 0.08, 0.3), (4270, 0.06, 1.1), (5710, 0.05, 2.0), (7130, 0.04, 0.7)))
    env = 0.6 * np.exp(-t / 0.05) + 0.4 * np.exp(-t / tau)
    return (hiss * 0.5 + shimmer) * env * np.clip(t / 0.002, 0, 1)


def timpani(rng, freq, seconds=1.0, tau=0.45):
    t = timeline(seconds)
    f = freq * (1.0 + 0.02 * np.exp(-t / 0.05))
    phase = 2 * np.pi * np.cumsum(f) / SR
    tone = sum(a * np.sin(r * phase) * np.exp(-t / (tau * life)) for r, a, life in
               ((1.0, 1.0, 1.0), (1.5, 0.5, 0.7), (1.98, 0.3, 0.5), (2.44, 0.15, 0.35)))
    mallet = fft_filter(noise(rng, seconds), lambda f: lowpass(f, 1200)) * perc(seconds, 0.001, 0.012)
    return tone * np.clip(t / 0.003, 0, 1) + 0.5 * mallet


# ----------------------------------------------------------------------------
# Mixing, space, output
# ----------------------------------------------------------------------------

def pan_gains(pan):
    """Constant-power pan: -1 left, 0 centre, +1 right."""
    a = (pan + 1.0) * np.pi / 4.0
    return np.cos(a), np.sin(a)


class Mix:
    """Stereo bus with a reverb send."""

    def __init__(self, seconds):
        self.dry = np.zeros((samples(seconds), 2))
        self.send = np.zeros_like(self.dry)

    def put(self, sig, at, gain=1.0, pan=0.0, send=0.15):
        start = samples(at)
        if start >= len(self.dry):
            return
        sig = np.asarray(sig)
        if sig.ndim == 1:
            left, right = pan_gains(pan)
            sig = np.stack([sig * left, sig * right], axis=1)
        sig = sig[: len(self.dry) - start] * gain
        self.dry[start:start + len(sig)] += sig
        self.send[start:start + len(sig)] += sig * send

    def render(self, room):
        return self.dry + reverb(self.send, room)


def reverb_ir(rng, seconds, rt60, predelay=0.012, dark=3500.0):
    """Decaying noise with high frequencies dying faster than lows."""
    t = timeline(seconds)
    n = noise(rng, seconds)
    low = fft_filter(n, lambda f: lowpass(f, dark))
    high = n - low
    decay = lambda rt: 10.0 ** (-3.0 * t / rt)
    ir = low * decay(rt60) + 0.5 * high * decay(rt60 * 0.35)
    ir *= np.clip(t / 0.02, 0, 1)  # soft onset: diffuse, not a slap
    ir = np.concatenate([np.zeros(samples(predelay)), ir])
    return ir / np.sqrt(np.sum(ir ** 2))


def convolve(x, h):
    nfft = 1 << int(np.ceil(np.log2(len(x) + len(h))))
    return np.fft.irfft(np.fft.rfft(x, nfft) * np.fft.rfft(h, nfft), nfft)[: len(x)]


def reverb(stereo, room):
    """room = (seed, seconds, rt60). Decorrelated IRs per channel give width."""
    seed, seconds, rt60 = room
    rng = np.random.default_rng(seed)
    irs = [reverb_ir(rng, seconds, rt60), reverb_ir(rng, seconds, rt60)]
    return np.stack([convolve(stereo[:, c], irs[c]) for c in range(2)], axis=1)


def ping_pong(mono, delay, feedback, repeats=4, tone=3000.0):
    """Echoes of a mono bus bouncing left/right, each a little darker."""
    out = np.zeros((len(mono), 2))
    echo = mono
    d = samples(delay)
    for i in range(1, repeats + 1):
        echo = fft_filter(echo, lambda f: lowpass(f, tone)) * feedback
        shifted = np.zeros_like(mono)
        if i * d < len(mono):
            shifted[i * d:] = echo[: len(mono) - i * d]
        out[:, (i + 1) % 2] += shifted
    return out


def limit(x, reduce_db, block=0.005, spread=4):
    """Look-ahead peak limiter: pulls the peaks down by `reduce_db` so the mix
    can be louder at the same peak. The gain is taken per block, held over the
    neighbouring blocks, then smoothed, so it is already down when a peak arrives."""
    n = len(x)
    blk = samples(block)
    nb = -(-n // blk)
    level = np.abs(np.pad(x, [(0, nb * blk - n)] + [(0, 0)] * (x.ndim - 1))).reshape(nb, -1).max(axis=1)
    ceiling = level.max() * 10.0 ** (-reduce_db / 20.0)
    gain = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    padded = np.pad(gain, spread, mode="edge")
    gain = np.lib.stride_tricks.sliding_window_view(padded, 2 * spread + 1).min(axis=1)
    gain = np.convolve(np.pad(gain, spread, mode="edge"), np.ones(2 * spread + 1) / (2 * spread + 1), mode="valid")
    per_sample = np.interp(np.arange(n), np.arange(nb) * blk + blk / 2, gain)
    return (x.T * per_sample).T


def place(seconds, parts):
    """Mono sum of (signal, start time, gain)."""
    out = np.zeros(samples(seconds))
    for sig, at, gain in parts:
        start = samples(at)
        seg = np.asarray(sig)[: len(out) - start]
        out[start:start + len(seg)] += gain * seg
    return out


def end_by(x, seconds, fade_out):
    """Cuts the sound at `seconds`, closing it with a raised-cosine fade of `fade_out`:
    the game stops an effect when its pause ends, so it must be silent by then."""
    return fade(np.asarray(x)[: samples(seconds)], 0.0, fade_out)


def level(x, target_db):
    """Scales the sound to the common loudness; where that would take a peak over the
    ceiling, a limiter pulls the peaks down first."""
    x = np.asarray(x, dtype=np.float64)
    for _ in range(8):
        # The gate moves with the gain, so settle the gain before looking at the peaks.
        for _ in range(20):
            miss = target_db - loudness(x.reshape(len(x), -1), SR)
            x = x * 10.0 ** (miss / 20.0)
            if abs(miss) < 0.005:
                break
        over = 20 * np.log10(np.max(np.abs(x))) - (PEAK_MAX_DBFS - 0.2)
        if over <= 0:
            return x
        x = limit(x, over + 0.3)
    raise AssertionError("cannot reach the loudness without clipping")


def write_wav(name, x, target_db=LOUD_DB):
    """Levels the sound to the common loudness, then writes 16-bit PCM."""
    x = level(x, target_db)
    pcm = np.round(x * 32767.0).astype("<i2")
    with wave.open(os.path.join(ASSETS, name), "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else 2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


# ----------------------------------------------------------------------------
# Effects (mono)
# ----------------------------------------------------------------------------

def make_crash():
    """The first virus hits the player: a heavy thud, then debris rattling down (a few small
    hard bits, each with a pitch of its own), silent before its 0.1 s pause ends."""
    rng = np.random.default_rng(101)
    dur = 0.085
    t = timeline(dur)
    # The thud: a low body whose pitch sinks as it lands, with a dull knock on its front.
    thud = sine(85.0 + 130.0 * np.exp(-t / 0.012)) * perc(dur, 0.0015, 0.03)
    knock = fft_filter(noise(rng, dur), lambda f: lowpass(f, 700, 1.2)) * perc(dur, 0.001, 0.012)
    # Debris: pebble-like ticks after the impact, each a short damped ring, fading out.
    debris = np.zeros_like(t)
    for at in np.sort(rng.uniform(0.012, 0.062, 9)):
        f = rng.uniform(1300.0, 3600.0)
        tt = timeline(0.012)
        tick = (np.sin(2 * np.pi * f * tt) + 0.5 * np.sin(2 * np.pi * f * 1.53 * tt)) * perc(0.012, 0.0002, 0.0022)
        start = samples(at)
        debris[start:start + len(tick)] += tick * rng.uniform(0.5, 1.0) * np.exp(-(at - 0.012) / 0.03)
    rumble = fft_filter(noise(rng, dur), lambda f: peak(f, 380, 300)) * perc(dur, 0.004, 0.025)
    x = 1.0 * thud + 0.6 * knock + 0.9 * debris + 0.5 * rumble
    return end_by(fade(soft_clip(x, 1.6), 0.001, 0.0), 0.085, 0.02)


def make_punch():
    """A virus bounces off the home: a short, soft knock on wood. A virus grinding along
    the roof plays it on frame after frame, so it is brief enough to make a rattle."""
    rng = np.random.default_rng(102)
    dur = 0.06
    t = timeline(dur)
    body = sine(120.0 + 110.0 * np.exp(-t / 0.008)) * perc(dur, 0.002, 0.014)
    knock = sum(np.sin(2 * np.pi * f * t) * a for f, a in ((520.0, 1.0), (1230.0, 0.45))) * perc(dur, 0.0015, 0.009)
    thwack = fft_filter(noise(rng, dur), lambda f: peak(f, 900, 700)) * perc(dur, 0.0015, 0.006)
    x = body + 0.5 * knock + 0.35 * thwack
    return end_by(fade(soft_clip(x, 1.4), 0.0015, 0.0), 0.06, 0.025)


def make_bite():
    """The second virus bites: a wet snap. Teeth snap shut (a hard, bright click), then the
    wet part: a squelch whose resonance slides down and two quick bubble pops that rise."""
    rng = np.random.default_rng(103)
    dur = 0.085
    # The snap: a very short bright click with a woody ring.
    snap_len = 0.02
    tt = timeline(snap_len)
    snap = (fft_filter(noise(rng, snap_len), lambda f: highpass(f, 3500)) * perc(snap_len, 0.0003, 0.0009)
            + 0.7 * np.sin(2 * np.pi * 2300.0 * tt) * perc(snap_len, 0.0002, 0.003))
    # The squelch: noise through a narrow resonance gliding from 1800 Hz down to 500 Hz.
    sq_len = 0.06
    sq = noise(rng, sq_len)
    centre = glide(sq_len, [(0.0, 1800.0), (0.05, 500.0)])
    squelch = np.zeros_like(sq)
    block = samples(0.004)
    window = np.hanning(2 * block)
    for start in range(0, len(sq) - block, block):
        seg = sq[start:start + 2 * block]
        c = centre[start]
        out = fft_filter(seg * window[:len(seg)], lambda f, c=c: peak(f, c, c / 6.0))
        squelch[start:start + len(out)] += out
    squelch *= perc(sq_len, 0.003, 0.02)

    def pop(f0, f1, seconds=0.014):
        tb = timeline(seconds)
        return sine(f0 * (f1 / f0) ** (tb / seconds)) * perc(seconds, 0.0005, seconds / 3)
    x = place(dur, [(snap, 0.0015, 1.0), (squelch, 0.007, 1.5), (pop(500.0, 1300.0), 0.024, 0.55),
                    (pop(700.0, 1700.0, 0.011), 0.042, 0.4)])
    return end_by(fade(soft_clip(x, 1.5), 0.0005, 0.0), 0.085, 0.02)


def make_cry():
    """The enemy touches the player: a short, sobbing, falling "waah"."""
    rng = np.random.default_rng(104)
    dur = 0.28
    f0 = glide(dur, [(0.0, 540.0), (0.045, 600.0), (0.27, 340.0)]) * vibrato(dur, 8.0, 45.0, delay=0.06, rise=0.1)
    # "w" (rounded lips) opening into a wailing "aa".
    f1 = glide(dur, [(0.0, 350.0), (0.06, 850.0), (0.3, 750.0)])
    f2 = glide(dur, [(0.0, 750.0), (0.06, 1250.0), (0.3, 1150.0)])
    f3 = glide(dur, [(0.0, 2300.0), (0.06, 2700.0), (0.3, 2600.0)])
    formants = [(f1, 110.0, 1.0), (f2, 130.0, 0.55), (f3, 200.0, 0.25)]
    sung = voice(f0, formants, tilt=1.0)
    breath = fft_filter(noise(rng, dur), lambda f: formants_gain([(850.0, 300.0, 1.0), (1250.0, 300.0, 0.5)], f))
    env = glide(dur, [(0.0, 0.0), (0.03, 0.8), (0.07, 1.0), (0.19, 0.85), (0.28, 0.0)])
    x = (sung / np.max(np.abs(sung)) + 0.05 * breath / np.max(np.abs(breath))) * env
    return end_by(fade(x, 0.002, 0.0), 0.28, 0.02)


def make_laugh():
    """A bonus is bought: a giggly "ha-ha-ha" climbing a major arpeggio, with sparkle."""
    rng = np.random.default_rng(105)
    dur = 0.28
    aa = [(850.0, 120.0, 1.0), (1300.0, 140.0, 0.6), (2800.0, 220.0, 0.25)]
    parts = []
    for at, note, length in ((0.0, "G4", 0.075), (0.09, "B4", 0.075), (0.18, "D5", 0.095)):
        f0 = hz(note) * cents(glide(length, [(0.0, -60.0), (length, 80.0)]))
        vowel = voice(f0, aa, tilt=1.0)
        vowel = vowel / np.max(np.abs(vowel))
        h = fft_filter(noise(rng, length), lambda f: formants_gain(aa, f) * highpass(f, 600))
        h = h / np.max(np.abs(h))
        # "h": breath first, then the voice takes over.
        t = timeline(length)
        voiced = np.clip((t - 0.012) / 0.01, 0, 1) * np.clip((length - t) / 0.03, 0, 1)
        breath = np.clip(t / 0.004, 0, 1) * np.exp(-t / 0.012)
        parts.append((vowel * voiced + 0.35 * h * breath, at, 1.0))
        parts.append((bell(hz(note) * 4, dur - at, tau=0.08), at + 0.004, 0.12))
    return end_by(fade(place(dur, parts), 0.002, 0.0), 0.28, 0.02)


def make_horn():
    """A vehicle hits the player: an angry double honk of a two-tone car horn. It sounds
    again on every frame of contact, so it is kept a little below the other effects."""
    dur = 0.48
    parts = []
    for at, length in ((0.0, 0.13), (0.18, 0.26)):
        env = adsr(length, 0.006, 0.05, 0.85, 0.02)
        n = len(env)
        sag = scoop(n / SR, -60.0, 0.012)
        tone = np.zeros(n)
        for note_hz in (415.3, 523.3):  # a major third, like most twin horns
            for detune in (-7.0, 7.0):
                f0 = note_hz * cents(detune) * sag

                def spectrum(k, fk):
                    return (0.6 * saw_k(k) + 0.4 * square_k(k)) * lowpass(fk, 2200.0, 1.4) * (0.5 + peak(fk, 2900, 900))

                # Band-limited before the overdrive, filtered after it, so the
                # distortion of a real horn does not fold back as hiss.
                tone += harmonic_tone(f0, spectrum, top=5000.0)
        parts.append((soft_clip(0.35 * tone * env, 2.0), at, 1.0))
    x = fft_filter(place(dur, parts), lambda f: lowpass(f, 6000.0))
    return end_by(fade(x, 0.002, 0.0), 0.48, 0.02)


# ----------------------------------------------------------------------------
# Jingles (stereo)
# ----------------------------------------------------------------------------

def brass_note(note, length, level=1.0, attack=0.02, release=0.12, vib=True, bright=(1.5, 7.0)):
    env = adsr(length, attack, 0.15, 0.75, release) * level
    n_sec = len(env) / SR
    f0 = hz(note) * scoop(n_sec, -35.0, 0.025)
    if vib:
        f0 = f0 * vibrato(n_sec, 5.5, 14.0, delay=0.25, rise=0.3)
    return brass(f0, env, bright)


def make_tada():
    """Level completed: a bright brass "ta-DA!" with a cymbal splash."""
    rng = np.random.default_rng(106)
    dur = 1.0
    mix = Mix(dur)
    ta, da = 0.0, 0.14
    for note, pan in (("G4", -0.3), ("D5", 0.3), ("G5", 0.0)):
        mix.put(brass_note(note, 0.08, attack=0.008, release=0.04, vib=False), ta, 0.5, pan)
    for note, pan, lvl in (("C3", 0.0, 0.6), ("C4", -0.4, 0.5), ("E4", 0.4, 0.5), ("G4", -0.2, 0.5),
                           ("C5", 0.2, 0.6), ("E5", 0.0, 0.6)):
        mix.put(brass_note(note, 0.45, attack=0.012, release=0.35), da, lvl, pan)
    mix.put(cymbal(rng, 0.85, tau=0.35), da, 0.35, 0.2, send=0.25)
    mix.put(timpani(rng, hz("C3"), 0.8), da, 0.5, -0.1)
    out = mix.render((206, 1.2, 0.9))
    # Let the chord ring, then close to silence inside the second.
    out *= glide(dur, [(0.0, 1.0), (0.72, 1.0), (0.98, 0.0)])[:, None]
    return fade(out, 0.002, 0.02)


def make_win():
    """Game won: a triumphant brass fanfare with timpani, snare and cymbals."""
    rng = np.random.default_rng(107)
    beat = 60.0 / 150.0
    dur = 5.0
    third = 1.0 / 3.0
    # (beat, beats, note): two fanfare calls a third apart, then a run up to the top C.
    # (beat, beats, first trumpet, second trumpet a chord tone below)
    melody = [
        (0, third, "G4", "B3"), (third, third, "G4", "B3"), (2 * third, third, "G4", "B3"), (1, 1, "C5", "G4"),
        (2, 0.5, "G4", "E4"), (2.5, 0.5, "C5", "G4"), (3, 1, "E5", "C5"),
        (4, third, "E5", "C5"), (4 + third, third, "E5", "C5"), (4 + 2 * third, third, "E5", "C5"), (5, 1, "G5", "E5"),
        (6, 0.5, "A5", "F5"), (6.5, 0.5, "F5", "C5"), (7, third, "G5", "D5"), (7 + third, third, "A5", "F5"),
        (7 + 2 * third, third, "B5", "G5"), (8, 3.2, "C6", "E5"),
    ]
    chords = [(0, 1, "G3 B3 D4"), (1, 2, "C4 E4 G4"), (3, 2, "C4 E4 G4"), (5, 1, "E4 G4 C5"),
              (6, 1, "F3 A3 C4 F4"), (7, 1, "G3 B3 D4 F4"), (8, 3.2, "C4 E4 G4 C5")]
    bass = [(0, 1, "G2"), (1, 2, "C2"), (3, 1, "C3"), (4, 1, "E2"), (5, 1, "C2"), (6, 1, "F2"), (7, 1, "G2"),
            (8, 3.2, "C2")]
    mix = Mix(dur)
    for b, beats, note, below in melody:
        long_ = beats >= 1
        length = beats * beat * (0.92 if long_ else 0.8)
        release = 0.25 if beats > 3 else 0.06
        mix.put(brass_note(note, length, attack=0.012, release=release, vib=long_), b * beat, 0.7, 0.1)
        mix.put(brass_note(below, length, attack=0.015, release=release, vib=long_), b * beat, 0.45, -0.25)
    for b, beats, names in chords:
        for i, note in enumerate(names.split()):
            pan = -0.5 + i / max(len(names.split()) - 1, 1)
            mix.put(brass_note(note, beats * beat * 0.95, attack=0.04, release=0.3, bright=(1.0, 3.5)),
                    b * beat, 0.22, pan)
    for b, beats, note in bass:
        mix.put(brass_note(note, beats * beat * 0.9, attack=0.02, release=0.2, vib=False, bright=(1.0, 4.0)),
                b * beat, 0.55, 0.0)
    # Drums: a snare roll under the pickups, timpani on the downbeats, a roll into the final chord.
    for b in (0, 4):
        for i in range(6):
            mix.put(snare(rng, 0.12), (b + i / 6.0) * beat, 0.12 + 0.03 * i, 0.15)
    for b, note in ((1, "C3"), (3, "G2"), (5, "C3"), (6, "F2"), (7, "G2")):
        mix.put(timpani(rng, hz(note)), b * beat, 0.6, -0.15)
    for i in range(12):
        mix.put(timpani(rng, hz("G2"), 0.3, tau=0.15), (7 + i / 12.0) * beat, 0.15 + 0.03 * i, -0.15)
    mix.put(timpani(rng, hz("C3"), 1.5, tau=0.6), 8 * beat, 0.8, -0.15)
    mix.put(cymbal(rng, 1.6), 1 * beat, 0.25, 0.3, send=0.3)
    mix.put(cymbal(rng, 2.0, tau=0.8), 8 * beat, 0.4, 0.3, send=0.3)
    out = mix.render((207, 2.0, 1.4))
    out *= glide(dur, [(0.0, 1.0), (4.4, 1.0), (4.97, 0.0)])[:, None]
    return fade(out, 0.002, 0.03)


def trombone(note, length, bend_cents=-40.0, wah=True, wobble=0.0):
    """A muted trombone "wah": the mute opens (formants o->a) and closes again."""
    env = adsr(length, 0.04, 0.2, 0.8, 0.12)
    n_sec = len(env) / SR
    t = timeline(n_sec)
    f0 = hz(note) * scoop(n_sec, -50.0, 0.04) * cents(bend_cents * np.clip((t - 0.6 * length) / (0.4 * length), 0, 1))
    if wobble:
        f0 = f0 * vibrato(n_sec, 4.5, wobble, delay=0.25, rise=0.8)
    opening = np.clip(t / 0.12, 0, 1) if wah else np.ones_like(t)
    opening = opening * np.clip((length + 0.1 - t) / 0.35, 0.25, 1.0)
    f1 = 380.0 + 350.0 * opening
    f2 = 800.0 + 450.0 * opening
    fc = hz(note) * (2.0 + 6.0 * opening)

    def spectrum(k, fk):
        return saw_k(k) * lowpass(fk, fc, 0.8) * (0.3 + peak(fk, f1, 200.0) + 0.6 * peak(fk, f2, 300.0))

    return harmonic_tone(f0, spectrum, top=10000) * env


def make_fail():
    """Game lost: the sad trombone, "wah wah wah waaaah", three drops and a long wobbling sigh."""
    dur = 4.8
    mix = Mix(dur)
    steps = [(0.0, "D4", 0.5), (0.65, "C#4", 0.5), (1.3, "C4", 0.5), (1.95, "B3", 1.9)]
    for at, note, length in steps:
        last = length > 1
        mix.put(trombone(note, length, bend_cents=-100.0 if last else -35.0, wobble=45.0 if last else 0.0), at, 1.0,
                -0.1)
        # A tuba an octave below, softly, for weight.
        mix.put(brass_note(midi(note) - 12, length, attack=0.05, release=0.2, vib=False, bright=(0.8, 2.5)),
                at, 0.35, 0.15)
    out = mix.render((208, 1.8, 1.3))
    out *= glide(dur, [(0.0, 1.0), (4.1, 1.0), (4.75, 0.0)])[:, None]
    return fade(out, 0.003, 0.03)


# ----------------------------------------------------------------------------
# Title music
# ----------------------------------------------------------------------------

TEMPO = 124.0
BEAT = 60.0 / TEMPO
BAR = 4 * BEAT
MUSIC_END = 15.5  # the game cuts the music here
MUSIC_LEN = 16.0

# A minor with a raised fourth (D#) and raised seventh (G#): the augmented
# seconds C-D# and F-G# give it an eastern colour. "X/Y" is note X with a
# quick grace note Y before it (a mugham-like turn); "R" is a rest.
# Durations are in beats; every bar adds up to 4.
LEAD = [
    "A4:.5 C5:.5 E5/F5:.75 D#5:.25 E5:.5 F5:.5 E5:.5 C5:.5",        # Am
    "D5:.5 F5:.5 A5/B5:.75 G#5:.25 A5:.5 F5:.5 E5/F5:1",            # Dm
    "E5:.5 G#5:.5 B5/C6:.75 A5:.25 G#5:.5 F5:.5 E5:.5 D#5:.5",      # E
    "E5:.5 C5:.5 B4:.5 C5:.25 B4:.25 A4/B4:1.5 R:.5",               # Am
    "C6:.75 A5:.25 F5:.5 A5:.5 C6:.5 D6:.5 C6/D6:1",                # F
    "B5:.75 G5:.25 D5:.5 G5:.5 B5:.5 C6:.5 B5/C6:1",                # G
    "A5:.5 F5:.5 D5:.5 F5:.5 E5:.5 G#5:.5 B5:.5 G#5:.5",            # Dm | E
    "A5/B5:4",                                                      # Am, rings out
]
# One chord per half bar.
CHORDS = ["Am Am", "Dm Dm", "E E", "Am Am", "F F", "G G", "Dm E", "Am Am"]
CHORD_NOTES = {
    "Am": ("A2", "A3 C4 E4"), "Dm": ("D2", "A3 D4 F4"), "E": ("E2", "G#3 B3 E4"),
    "F": ("F2", "A3 C4 F4"), "G": ("G2", "G3 B3 D4"),
}
# Bass: intervals above the root on the 8th-note grid (octave bounce).
BASS_RIFF = [0, 12, 0, 12, 7, 12, 0, 12]
# Drums on the 16th grid: K kick, S snare, h closed hat, o open hat, . nothing.
DRUMS = {
    #          1 e & a 2 e & a 3 e & a 4 e & a
    "groove": ("K . . . . . . . K . K . . . . .",
               ". . . . S . . . . . . . S . . .",
               "h . h . h . h . h . h . h . o ."),
    "fill": ("K . . . . . . . K . K . . . . .",
             ". . . . S . . . . . . . S S S S",
             "h . h . h . h . h . h . . . . ."),
}
DRUM_BARS = ["groove", "groove", "groove", "fill", "groove", "groove", "fill"]


def parse_line(line):
    """'E5/F5:.75' -> [(beat offset, beats, note, grace)], rests dropped."""
    events, pos = [], 0.0
    for token in line.split():
        name, beats = token.split(":")
        beats = float(beats)
        if name != "R":
            note, _, grace = name.partition("/")
            events.append((pos, beats, note, grace or None))
        pos += beats
    assert abs(pos - 4.0) < 1e-9, line
    return events


def lead_note(note, beats, grace=None, final=False):
    """Bright pulse lead with a delayed vibrato and an optional grace note."""
    length = beats * BEAT * (0.9 if beats < 1 else 0.95)
    if final:
        length = BAR * 0.55
    env = adsr(length, 0.006, 0.12, 0.7, 0.08 if not final else 0.8)
    n_sec = len(env) / SR
    t = timeline(n_sec)
    f0 = np.full(len(t), hz(note))
    if grace:  # a fast slur down from the grace note, not a jump
        up = 1200.0 * np.log2(hz(grace) / hz(note))
        f0 = f0 * cents(glide(n_sec, [(0.0, up), (0.05, up), (0.062, 0.0)]))
    f0 = f0 * vibrato(n_sec, 6.0, 18.0, delay=0.18, rise=0.2)

    def spectrum(k, fk):
        return pulse_k(0.25)(k) * lowpass(fk, 3800.0, 0.9)

    return harmonic_tone(f0, spectrum) * env


def bass_note(note_midi, length, ring=False):
    env = adsr(length, 0.004, 0.1 if not ring else 0.9, 0.5, 0.05 if not ring else 0.6)
    n_sec = len(env) / SR
    t = timeline(n_sec)
    f0 = hz(note_midi)
    fc = f0 * 1.5 + 1400.0 * np.exp(-t / 0.05)  # plucky: the filter closes right after the attack

    def spectrum(k, fk):
        return (0.7 * saw_k(k) + 0.3 * square_k(k)) * lowpass(fk, fc, 1.1)

    return harmonic_tone(f0, spectrum, seconds=n_sec, max_k=40) * env


def stab(notes, length):
    """Off-beat chord stab: soft square voices."""
    env = adsr(length, 0.003, 0.05, 0.4, 0.05)
    n_sec = len(env) / SR
    out = np.zeros(len(env))
    for note in notes.split():
        out += harmonic_tone(hz(note), lambda k, fk: square_k(k) * lowpass(fk, 3000.0), seconds=n_sec)
    return out * env


def pad(notes, length, release):
    """Warm chord for the ending: slightly detuned saws, softly filtered."""
    env = adsr(length, 0.03, 0.6, 0.55, release)
    n_sec = len(env) / SR
    out = np.zeros(len(env))
    for note in notes.split():
        for det in (-6.0, 6.0):
            f0 = hz(note) * cents(det)
            out += harmonic_tone(f0, lambda k, fk: saw_k(k) * lowpass(fk, 1800.0), seconds=n_sec, max_k=30)
    return out * env


def make_selvan():
    """Title music: 8 bars at 124 BPM; bar 8 is the tonic chord ringing out by 15.5 s."""
    rng = np.random.default_rng(110)
    mix = Mix(MUSIC_LEN)
    lead_bus = np.zeros(samples(MUSIC_LEN))
    kit = {"K": kick(rng), "S": snare(rng), "h": hat(rng), "o": hat(rng, open_=True)}
    for bar, line in enumerate(LEAD):
        t0 = bar * BAR
        final = bar == len(LEAD) - 1
        for pos, beats, note, grace in parse_line(line):
            sig = lead_note(note, beats, grace, final)
            start = samples(t0 + pos * BEAT)
            seg = sig[: len(lead_bus) - start]
            lead_bus[start:start + len(seg)] += seg
        # Harmony: bass and off-beat stabs per half bar; the last bar is one held chord.
        halves = CHORDS[bar].split()
        if final:
            root, voicing = CHORD_NOTES[halves[0]]
            mix.put(bass_note(midi(root), BAR * 0.5, ring=True), t0, 0.5, 0.0, send=0.1)
            mix.put(bass_note(midi(root) - 12, BAR * 0.5, ring=True), t0, 0.35, 0.0, send=0.05)
            mix.put(pad(voicing + " A4", BAR * 0.45, 0.9), t0, 0.16, 0.0, send=0.35)
            for i, note in enumerate(("A5", "C6", "E6", "A6")):  # a little sparkle up the tonic chord
                mix.put(bell(hz(note), 1.2, tau=0.3), t0 + i * BEAT / 4, 0.10, -0.5 + i / 3, send=0.4)
            continue
        for half, name in enumerate(halves):
            root, voicing = CHORD_NOTES[name]
            for i in range(4):
                at = t0 + half * 2 * BEAT + i * BEAT / 2
                step = BASS_RIFF[half * 4 + i]
                mix.put(bass_note(midi(root) + step, BEAT / 2 * 0.8), at, 0.45, 0.0, send=0.05)
                if i % 2 == 1:
                    mix.put(stab(voicing, BEAT / 2 * 0.55), at, 0.22, 0.35, send=0.25)
        kick_row, snare_row, hat_row = (row.split() for row in DRUMS[DRUM_BARS[bar]])
        assert len(kick_row) == len(snare_row) == len(hat_row) == 16
        for step in range(16):
            at = t0 + step * BEAT / 4
            if kick_row[step] == "K":
                mix.put(kit["K"], at, 0.9, 0.0, send=0.03)
            if snare_row[step] == "S":
                level = 1.0 if step < 12 or DRUM_BARS[bar] == "groove" else 0.55 + 0.1 * (step - 12)
                mix.put(kit["S"], at, level, 0.05, send=0.2)
            if hat_row[step] in "ho":
                accent = 0.3 if step % 4 == 0 else 0.2
                mix.put(kit[hat_row[step]], at, accent, -0.3, send=0.08)
    # The last downbeat: kick and cymbal under the final chord.
    end_bar = (len(LEAD) - 1) * BAR
    mix.put(kit["K"], end_bar, 0.8, 0.0, send=0.05)
    mix.put(cymbal(rng, 2.0, tau=0.6), end_bar, 0.22, 0.25, send=0.3)
    mix.put(lead_bus, 0.0, 0.3, -0.1, send=0.2)
    mix.dry += ping_pong(lead_bus * 0.3, 0.75 * BEAT, 0.35, repeats=3)
    out = limit(mix.render((210, 2.0, 1.2)), 4.0)
    # The final chord fades to silence just before the cut; nothing after it.
    out *= glide(MUSIC_LEN, [(0.0, 1.0), (end_bar + 0.7, 1.0), (MUSIC_END - 0.08, 0.0)])[:, None] ** 1.5
    return fade(out, 0.003, 0.01)


# ----------------------------------------------------------------------------
# Build and self-check
# ----------------------------------------------------------------------------

# name: (maker, loudness dB). The horn repeats on every frame of contact: a little quieter.
SOUNDS = {
    "crash.wav": (make_crash, LOUD_DB),
    "punch.wav": (make_punch, LOUD_DB),
    "bite.wav": (make_bite, LOUD_DB),
    "cry.wav": (make_cry, LOUD_DB),
    "laugh.wav": (make_laugh, LOUD_DB),
    "horn.wav": (make_horn, LOUD_DB - 0.8),
    "tada.wav": (make_tada, LOUD_DB),
    "win.wav": (make_win, LOUD_DB),
    "fail.wav": (make_fail, LOUD_DB),
    "selvan.wav": (make_selvan, LOUD_DB),
}


def read_back(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == SR
        ch = w.getnchannels()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, ch), ch


def main():
    os.makedirs(ASSETS, exist_ok=True)
    for name, (maker, target) in SOUNDS.items():
        write_wav(name, maker(), target)
    print(f"{'file':<12} {'length s':>8} {'ch':>3} {'peak dBFS':>10} {'loud dB':>8} {'silent@':>8}")
    for name, (_maker, target) in SOUNDS.items():
        x, ch = read_back(os.path.join(ASSETS, name))
        peak_db = 20 * np.log10(np.max(np.abs(x)))
        loud, quiet = loudness(x, SR), silent_from(x, SR)
        print(f"{name:<12} {len(x) / SR:8.3f} {ch:>3} {peak_db:10.2f} {loud:8.2f} {quiet:8.3f}")
        assert peak_db <= PEAK_MAX_DBFS, (name, peak_db)
        assert abs(loud - target) < 0.1, (name, loud)
        # Silent (below -50 dBFS) at least 10 ms before the game stops it.
        assert quiet <= CUT[name] - 0.01, (name, quiet)
        # Faded edges: starts and ends at zero and ramps up (a 1 ms fade at the very least).
        assert np.max(np.abs(x[[0, -1]])) < 0.002, (name, "click at an edge")
        assert np.max(np.abs(x[: samples(0.0002)])) < 0.2, (name, "click at the start")
    music, _ = read_back(os.path.join(ASSETS, "selvan.wav"))
    assert np.max(np.abs(music[samples(MUSIC_END):])) == 0.0, "music must be silent after the cut"


if __name__ == "__main__":
    main()
