#!/usr/bin/env python3
"""Makes the tree of the listing latency benchmark: a typical shared folder.

  make_share_tree.py DEST     makes DEST/share (kept when complete)

share: 10,000 files in 1,000 folders (10 folders of 99 subfolders; ten files
       in every folder below the start folder), names mixed ASCII and
       Japanese, sizes and last-write times varied.
"""
import os
import random
import shutil
import sys

from make_trees import write_file


def file_name(rng, i):
    kind = i % 5
    if kind == 0:
        return f"見積書{i:05d}.xlsx"
    if kind == 1:
        return f"IMG_{i:05d}.JPG"
    return f"doc_{i:05d}.{rng.choice(['txt', 'pdf', 'docx', 'csv'])}"


def fill(folder, rng, n):
    for _ in range(10):
        write_file(os.path.join(folder, file_name(rng, n)), rng.randrange(4000),
                   1_600_000_000 + rng.randrange(10**8))
        n += 1
    return n


def make_share(root, rng):
    n = 0
    for a in range(10):
        top = os.path.join(root, f"部署{a:02d}" if a % 2 else f"Dept{a:02d}")
        os.makedirs(top)
        n = fill(top, rng, n)
        for b in range(99):
            sub = os.path.join(top, f"Project{b:03d}")
            os.makedirs(sub)
            n = fill(sub, rng, n)
    return n


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.join(sys.argv[1], "share")
    done = os.path.join(sys.argv[1], ".share.done")
    if os.path.exists(done):
        print(f"{root}: kept")
        return
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    files = make_share(root, random.Random(7))
    open(done, "w").close()
    print(f"{root}: {files} files")


if __name__ == "__main__":
    main()
