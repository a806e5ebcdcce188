#!/usr/bin/env python3
"""Writes two text lists (UTF-8, tab separator, all fields) of FILES files
each that differ in PERCENT % of their files: a third added, a third removed,
a third changed in size or date. Folders of 10 files, 3 levels deep, names as
a real tree has them."""

import random
import sys


def main():
    out_old, out_new = sys.argv[1], sys.argv[2]
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 2002000
    percent = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    rng = random.Random(30)
    changed_every = int(100 / percent)
    with open(out_old, "w", encoding="utf-8", newline="\n") as old, \
            open(out_new, "w", encoding="utf-8", newline="\n") as new:
        for f in (old, new):
            f.write("検索指定ディレクトリ： /data/share\n")
        n = 0
        folder = 0
        while n < files:
            path = "/data/share/部門%02d/project-%04d/資料%05d" % (folder % 50, folder // 50 % 1000,
                                                                  folder)
            old_lines, new_lines = [], []
            for i in range(10):
                if n >= files:
                    break
                name = "document_%07d_報告書.pdf" % n if i % 3 else "IMG_%07d.JPG" % n
                date = "2026/%02d/%02d %d:%02d:%02d" % (1 + n % 12, 1 + n % 28, n % 24, n % 60,
                                                        (n * 2) % 60)
                size = rng.randrange(1, 50_000_000)
                line = "\t%s\t%s\t%d" % (name, date, size)
                old_line, new_line = line, line
                if n % changed_every == 0:
                    kind = (n // changed_every) % 3
                    if kind == 0:
                        old_line = None
                    elif kind == 1:
                        new_line = None
                    else:
                        new_line = "\t%s\t%s\t%d" % (name, date, size + 1)
                if old_line:
                    old_lines.append(old_line)
                if new_line:
                    new_lines.append(new_line)
                n += 1
            for f, lines in ((old, old_lines), (new, new_lines)):
                if lines:
                    f.write(path + "\n")
                    f.write("\n".join(lines) + "\n")
            folder += 1


main()
