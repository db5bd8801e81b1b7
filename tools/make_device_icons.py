#!/usr/bin/env python3
"""Draws the caution sign of the locked-state dialog as a small PNG file.

Uses the plain-shape canvas of make_tool_icons.py beside this file.
Run from the repository root; the file lands in res/images/8x.
"""
import os

from make_tool_icons import Canvas

SIZE = 81
AMBER = (245, 166, 35, 255)
WHITE = (255, 255, 255, 255)


def sigh():
    """An amber disc with a white exclamation mark."""
    c = Canvas(SIZE)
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
