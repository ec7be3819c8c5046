#!/usr/bin/env python3
"""Writes the game's sound clips as short generated tones into content/resources/Sounds.

There are no recorded sounds: each clip is a few sine notes with a soft attack and decay, 16-bit
mono at 22,050 Hz. Run it again after changing a note; the files are committed.
"""
import math
import os
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources", "Sounds")

# name: list of (frequency Hz, start s, length s, loudness 0..1)
CLIPS = {
    "button": [(880, 0.0, 0.06, 0.5)],
    "collect_coin": [(1320, 0.0, 0.07, 0.45), (1760, 0.06, 0.12, 0.45)],
    "collect_gem": [(1568, 0.0, 0.08, 0.4), (2093, 0.07, 0.16, 0.4)],
    "upgrade_button": [(660, 0.0, 0.08, 0.5), (990, 0.07, 0.1, 0.5)],
    "powerup_success": [(523, 0.0, 0.1, 0.45), (659, 0.09, 0.1, 0.45), (784, 0.18, 0.2, 0.45)],
    "popup": [(440, 0.0, 0.05, 0.4), (660, 0.04, 0.09, 0.4)],
    "congratulation": [(523, 0.0, 0.12, 0.45), (659, 0.11, 0.12, 0.45), (784, 0.22, 0.12, 0.45), (1047, 0.33, 0.3, 0.45)],
    "spin": [(1200, 0.0, 0.03, 0.35)],
    "spinFinish": [(784, 0.0, 0.12, 0.45), (1047, 0.1, 0.25, 0.45)],
    "iapPurchased": [(988, 0.0, 0.1, 0.45), (1319, 0.09, 0.25, 0.45)],
    # A quiet two-second loop of a rising chord; it starts muted on a fresh install.
    "background": [(262, 0.0, 2.0, 0.12), (330, 0.5, 1.5, 0.1), (392, 1.0, 1.0, 0.1)],
}


def render(notes):
    length = max(start + duration for _, start, duration, _ in notes)
    samples = [0.0] * int(length * RATE + 0.5)
    for frequency, start, duration, loudness in notes:
        first = int(start * RATE)
        count = int(duration * RATE)
        for i in range(count):
            t = i / RATE
            # 5 ms attack, then an exponential fall to silence at the note's end.
            envelope = min(1.0, t / 0.005) * (1.0 - i / count) ** 2
            samples[first + i] += loudness * envelope * math.sin(2.0 * math.pi * frequency * t)
    return samples


def write(name, samples):
    with wave.open(os.path.join(ROOT, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for clip, notes in CLIPS.items():
        write(clip, render(notes))
