#!/usr/bin/env python3
"""Draws the caution sign of the locked-state dialog as a small PNG file.

Plain shapes only, written with zlib: no imaging library needed.
Run from the repository root; the file lands in res/images/8x.
"""
import math
import os
import struct
import zlib

SIZE = 81
AMBER = (245, 166, 35, 255)
WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[int(y)][int(x)] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.dot(x, y, c)

    def circle(self, cx, cy, r, c, inner=0.0):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=3):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            self.rect(x - width / 2, y - width / 2, x + width / 2, y + width / 2, c)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def sigh():
    """An amber disc with a white exclamation mark."""
    c = Canvas()
    c.circle(SIZE / 2, SIZE / 2, SIZE / 2 - 2, AMBER)
    c.rect(36, 14, 45, 52, WHITE)
    c.circle(SIZE / 2, 63, 5.5, WHITE)
    return c


def main():
    out = os.path.join("res", "images", "8x", "sigh.png")
    with open(out, "wb") as f:
        f.write(sigh().png())


if __name__ == "__main__":
    main()
