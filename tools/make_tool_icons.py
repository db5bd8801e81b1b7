#!/usr/bin/env python3
"""Draws the end-tool and pen icons of the jog and tool panels as small PNG files.

Plain shapes only (rectangles, circles, lines), written with zlib: no imaging library needed.
The Canvas class also serves the other icon scripts beside this one.
Run from the repository root; the files land in res/images/8x and res/images/tool.
"""
import math
import struct
import zlib

SIZE = 64
BLUE = (38, 120, 200, 255)
DARK = (60, 66, 76, 255)
GREY = (150, 156, 166, 255)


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


def gripper(closed):
    c = Canvas()
    c.rect(22, 6, 42, 20, DARK)
    c.rect(14, 20, 50, 26, DARK)
    gap = 4 if closed else 14
    c.rect(32 - gap - 6, 26, 32 - gap, 56, BLUE)
    c.rect(32 + gap, 26, 32 + gap + 6, 56, BLUE)
    return c


def suction_cup():
    c = Canvas()
    c.rect(28, 6, 36, 30, DARK)
    for i in range(14):
        c.rect(32 - 8 - i, 30 + i, 32 + 8 + i, 31 + i, BLUE)
    c.rect(10, 44, 54, 48, DARK)
    return c


def pen():
    c = Canvas()
    c.line(46, 10, 22, 44, DARK, width=8)
    c.line(22, 44, 16, 54, BLUE, width=4)
    c.rect(10, 56, 54, 59, GREY)
    return c


def tool_image():
    c = Canvas()
    c.circle(32, 20, 12, DARK, inner=6)
    c.rect(28, 28, 36, 58, DARK)
    c.rect(24, 8, 40, 14, (0, 0, 0, 0))
    return c


def custom():
    c = Canvas()
    for k in range(8):
        a = k * math.pi / 4
        c.circle(32 + 20 * math.cos(a), 32 + 20 * math.sin(a), 6, DARK)
    c.circle(32, 32, 20, DARK)
    c.circle(32, 32, 8, (0, 0, 0, 0))
    c.circle(32, 32, 8, BLUE, inner=5)
    return c


def slider():
    c = Canvas()
    c.rect(4, 36, 60, 44, DARK)
    c.rect(4, 46, 60, 50, GREY)
    c.rect(24, 22, 40, 36, BLUE)
    c.line(8, 14, 18, 14, GREY, width=2)
    c.line(46, 14, 56, 14, GREY, width=2)
    return c


def conveyor():
    c = Canvas()
    c.circle(14, 40, 10, DARK, inner=6)
    c.circle(50, 40, 10, DARK, inner=6)
    c.rect(14, 28, 50, 31, DARK)
    c.rect(14, 49, 50, 52, DARK)
    c.rect(22, 16, 36, 28, BLUE)
    return c


def arm():
    c = Canvas()
    c.rect(16, 52, 48, 58, DARK)
    c.rect(26, 40, 38, 52, DARK)
    c.line(32, 42, 22, 22, BLUE, width=6)
    c.line(22, 22, 46, 14, BLUE, width=5)
    c.circle(32, 42, 4, GREY)
    c.circle(22, 22, 4, GREY)
    c.rect(44, 14, 50, 24, DARK)
    return c


ICONS = {
    "res/images/8x/toolimage.png": tool_image,
    "res/images/8x/gripper_on.png": lambda: gripper(False),
    "res/images/8x/gripper_off.png": lambda: gripper(True),
    "res/images/8x/setpen.png": pen,
    "res/images/tool/toolSuctionCup.png": suction_cup,
    "res/images/tool/toolGripper.png": lambda: gripper(True),
    "res/images/tool/toolCustom.png": custom,
    "res/images/tool/toolSlider.png": slider,
    "res/images/tool/toolConveryor.png": conveyor,
    "res/images/tool/toolRovana.png": arm,
}

if __name__ == "__main__":
    import os
    for path, draw in ICONS.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())
        print(path)
