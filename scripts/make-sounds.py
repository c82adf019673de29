#!/usr/bin/python3
"""Writes the application's short sounds as 16-bit mono WAV files into the given folder:
message.wav (a two-note chime), ring.wav (an incoming-call trill, made to loop) and
ringback.wav (the ringing heard while an outgoing call rings, made to loop)."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def tone(freqs, seconds, amplitude, decay=0.0):
    n = int(RATE * seconds)
    ramp = int(RATE * 0.008)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        env = math.exp(-decay * t) if decay else 1.0
        edge = min(1.0, i / ramp, (n - 1 - i) / ramp) if ramp else 1.0
        out.append(amplitude * env * edge * v)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write(out / "message.wav", tone([1046.5], 0.09, 0.5, 12) + tone([1568.0], 0.16, 0.5, 14))
    trill = []
    for _ in range(10):
        trill += tone([659.3, 1318.5], 0.04, 0.45) + tone([830.6, 1661.2], 0.04, 0.45)
    write(out / "ring.wav", trill + silence(0.2) + trill + silence(1.8))
    write(out / "ringback.wav", tone([440.0, 480.0], 1.0, 0.4) + silence(3.0))


if __name__ == "__main__":
    main()
