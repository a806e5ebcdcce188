#!/usr/bin/python3
"""The peer of the UTF-8 export: cairo writing the same pages (596 by 771
points, 50 lines a page at 12 points with a 14-point leading from 33 points
in, IPAGothic) with its own embedded font subsets. Debian's python3-cairo."""
import sys

import cairo

LINES_PER_PAGE = 50


def main():
    if len(sys.argv) != 3:
        print("usage: export_cairo.py IN.txt OUT.pdf", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    surface = cairo.PDFSurface(sys.argv[2], 596, 771)
    context = cairo.Context(surface)
    context.select_font_face("IPAGothic")
    context.set_font_size(12)
    for first in range(0, max(len(lines), 1), LINES_PER_PAGE):
        context.save()
        context.rectangle(33, 33, 530, 705)
        context.clip()
        y = 33 + 12 * 0.85
        for line in lines[first:first + LINES_PER_PAGE]:
            context.move_to(33, y)
            context.show_text(line.replace("\t", " "))
            y += 14
        context.restore()
        context.show_page()
    surface.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main())
