#!/usr/bin/env python3
"""Writes the pictures that an independent coder (Tk 8.6's photo image) made, for the PNG and GIF
readers to be checked against: tk-pattern.gif and tk-pattern.png hold one picture of 180 colours
(smooth bands, steps and noise, so the GIF's LZW table fills, grows its code size and starts over),
and tk-pattern.ppm holds its pixels as plain bytes. Needs a display (run under xvfb-run) and Python's
tkinter; the files it wrote are kept in the repository, so the tests need neither."""
import os
import tkinter

WIDTH, HEIGHT = 97, 61
here = os.path.dirname(os.path.abspath(__file__))


def colour(x, y):
    # 6 × 6 × 5 levels: at most 180 colours.
    seed = (x * 7919 + y * 104729) % 65521
    r = (x * 6 // WIDTH) * 51
    g = ((x + y) // 9 % 6) * 51
    b = (seed % 5 if (x // 11 + y // 7) % 3 == 0 else y * 5 // HEIGHT) * 63
    return r, g, min(b, 255)


root = tkinter.Tk()
photo = tkinter.PhotoImage(width=WIDTH, height=HEIGHT)
rows = []
for y in range(HEIGHT):
    rows.append("{" + " ".join("#%02x%02x%02x" % colour(x, y) for x in range(WIDTH)) + "}")
photo.put(" ".join(rows), to=(0, 0))
photo.write(os.path.join(here, "tk-pattern.gif"), format="gif")
photo.write(os.path.join(here, "tk-pattern.png"), format="png")
photo.write(os.path.join(here, "tk-pattern.ppm"), format="ppm")
root.destroy()
