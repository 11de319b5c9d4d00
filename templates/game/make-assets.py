#!/usr/bin/env python3
"""Writes the template game's assets: a 16 x 16 sprite (PNG), a short beep and a four-second
music loop (WAV). Only the standard library; the same script gives the same files. The font
is the engine's own, from "assets/engine basics/". Run it from anywhere:
    python3 make-assets.py
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "assets")


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# A round fruit with a leaf, in a four-colour palette; "." is transparent.
SPRITE = [
    "......GG........",
    ".......GG.......",
    "........G.......",
    ".....RRRRRR.....",
    "...RRRRRRRRRR...",
    "..RRWWRRRRRRRR..",
    "..RWWRRRRRRRRR..",
    ".RRWRRRRRRRRRRR.",
    ".RRRRRRRRRRRRRR.",
    ".RRRRRRRRRRRRDR.",
    ".RRRRRRRRRRRRDR.",
    "..RRRRRRRRRRDR..",
    "..RRRRRRRRRDDR..",
    "...RRRRRRDDRR...",
    ".....RRRRRR.....",
    "................",
]
PALETTE = {
    ".": (0, 0, 0, 0),
    "R": (214, 48, 49, 255),
    "D": (150, 30, 40, 255),
    "W": (255, 220, 220, 255),
    "G": (60, 160, 70, 255),
}


def sprite():
    rows = []
    for line in SPRITE:
        row = []
        for cell in line:
            row.extend(PALETTE[cell])
        rows.append(row)
    write_png(os.path.join(ASSETS, "textures", "fruit.png"), 16, 16, rows)


RATE = 22050


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def tone(frequency, seconds, gain):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        # A soft attack and an exponential decay: no click at either end.
        envelope = min(1.0, i / (0.005 * RATE)) * math.exp(-6.0 * t / seconds) * (1.0 - i / n)
        out.append(gain * envelope * math.sin(2.0 * math.pi * frequency * t))
    return out


def beep():
    write_wav(os.path.join(ASSETS, "audio", "beep.wav"), tone(880.0, 0.12, 0.5) + tone(1320.0, 0.12, 0.4))


def music():
    # Sixteen quarter notes at 240 per minute: a C major arpeggio over two chords, four seconds
    # that loop without a seam (every note ends in silence).
    notes = [261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 261.63, 329.63,
             293.66, 349.23, 440.00, 587.33, 440.00, 349.23, 293.66, 246.94]
    samples = []
    for note in notes:
        samples += tone(note, 0.25, 0.3)
    write_wav(os.path.join(ASSETS, "audio", "music.wav"), samples)


if __name__ == "__main__":
    os.makedirs(os.path.join(ASSETS, "textures"), exist_ok=True)
    os.makedirs(os.path.join(ASSETS, "audio"), exist_ok=True)
    sprite()
    beep()
    music()
