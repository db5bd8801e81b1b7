#!/usr/bin/env python3
"""Draws the tool-strip icons of the script pages (new, open, save, save as, export, download,
run, stop) as small PNG files.

Uses the plain-shape canvas of make_tool_icons.py beside this file.
Run from the repository root; the files land in res/images/8x.
"""
import os

from make_tool_icons import BLUE, DARK, GREY, Canvas

GREEN = (46, 160, 90, 255)
RED = (210, 60, 50, 255)
WHITE = (255, 255, 255, 255)


def page():
    c = Canvas()
    c.rect(14, 6, 50, 58, GREY)
    c.rect(17, 9, 47, 55, WHITE)
    for y in (20, 28, 36, 44):
        c.rect(22, y, 42, y + 3, GREY)
    return c


def newfile():
    c = page()
    c.rect(40, 40, 58, 46, BLUE)
    c.rect(46, 34, 52, 52, BLUE)
    return c


def folder():
    c = Canvas()
    c.rect(6, 14, 26, 20, DARK)
    c.rect(6, 20, 58, 52, DARK)
    c.rect(10, 26, 54, 48, (230, 190, 90, 255))
    return c


def disk():
    c = Canvas()
    c.rect(8, 8, 56, 56, BLUE)
    c.rect(18, 8, 46, 24, WHITE)
    c.rect(36, 11, 42, 21, BLUE)
    c.rect(16, 34, 48, 56, WHITE)
    return c


def saveas():
    c = disk()
    c.line(34, 52, 56, 30, DARK, width=5)
    return c


def arrow(down):
    c = Canvas()
    c.rect(10, 48, 54, 56, DARK)
    if down:
        c.rect(28, 6, 36, 34, GREEN)
        for i in range(12):
            c.rect(20 + i, 30 + i, 44 - i, 32 + i, GREEN)
    else:
        c.rect(28, 18, 36, 44, BLUE)
        for i in range(12):
            c.rect(20 + i, 20 - i, 44 - i, 22 - i, BLUE)
    return c


def run():
    c = Canvas()
    for i in range(40):
        half = i * 0.55
        c.rect(16 + i, 32 - half, 17 + i, 32 + half, GREEN)
    return c


def stop():
    c = Canvas()
    c.rect(14, 14, 50, 50, RED)
    return c


ICONS = {
    "newfile.png": newfile,
    "open.png": folder,
    "save.png": disk,
    "saveas.png": saveas,
    "export.png": lambda: arrow(False),
    "download.png": lambda: arrow(True),
    "run.png": run,
    "stoppython.png": stop,
}

if __name__ == "__main__":
    for name, draw in ICONS.items():
        path = os.path.join("res", "images", "8x", name)
        with open(path, "wb") as f:
            f.write(draw().png())
        print(path)
