#!/usr/bin/env python3
"""Makes the folder trees of the listing benchmark under a folder given to it.

  make_trees.py DEST [KIND...]   makes DEST/KIND for each KIND (default: big
                                 wide), each kept once complete

big:  about 200,000 files in 20,220 folders (20 x 10 x 100, ten files per leaf
      folder plus a few higher up), names mixed ASCII and Japanese, sizes and
      last-write times varied.
wide: one folder holding 20,000 subfolders of one file each.
scale: the big tree ten times over: about 2,000,000 files in 202,200 folders
      (200 x 10 x 100). Its files are sparse (sized, no data blocks), so the
      tree costs inodes rather than disk space. Made only when asked for.
data: about 2 GiB of real content in files of 4 KiB to 64 MiB, for the
      checksums against cat, sha256sum and xxhsum. Made only when asked for.
"""
import os
import shutil
import random
import sys

REPO = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def refuse_repository(dest):
    real = os.path.realpath(dest)
    if real == REPO or real.startswith(REPO + os.sep):
        inside = os.path.relpath(real, REPO).split(os.sep)[0]
        if not inside.startswith("build"):
            sys.exit(f"make_trees.py: {dest}: will not make trees inside the repository")


def write_file(path, size, mtime):
    with open(path, "wb") as f:
        f.write(b"x" * size)
    os.utime(path, (mtime, mtime))


def write_sparse_file(path, size, mtime):
    with open(path, "wb") as f:
        f.truncate(size)
    os.utime(path, (mtime, mtime))


def file_name(rng, i):
    kind = i % 10
    if kind == 0:
        return f"データ{i:05d}.txt"
    if kind == 1:
        return f"IMG_{i:05d}.JPG"
    if kind == 2:
        return f"report, part {i}.pdf"
    return f"file_{i:05d}.{rng.choice(['txt', 'c', 'h', 'md', 'exe', 'dat'])}"


def make_big(root, rng, areas=20, write=write_file):
    n = 0
    base = 1_600_000_000
    for a in range(areas):
        top = os.path.join(root, f"Area{a:02d}")
        os.makedirs(top)
        for b in range(10):
            mid = os.path.join(top, f"group-{b}")
            os.makedirs(mid)
            write(os.path.join(mid, f"index{b}.html"), rng.randrange(200), base + rng.randrange(10**8))
            n += 1
            for c in range(100):
                leaf = os.path.join(mid, f"Item{c:03d}" if c % 3 else f"項目{c:03d}")
                os.makedirs(leaf)
                for _ in range(10):
                    write(os.path.join(leaf, file_name(rng, n)), rng.randrange(200), base + rng.randrange(10**8))
                    n += 1
    return n


def make_scale(root, rng):
    return make_big(root, rng, areas=200, write=write_sparse_file)


def make_wide(root, rng):
    base = 1_600_000_000
    for i in range(20_000):
        folder = os.path.join(root, f"dir{i:05d}")
        os.makedirs(folder)
        write_file(os.path.join(folder, f"file{i:05d}.txt"), rng.randrange(200), base + rng.randrange(10**8))
    return 20_000


def make_data(root, rng):
    """About 2 GiB of real (not sparse) content for the checksum benchmark:
    files from 4 KiB to 64 MiB in a few folders, filled with pseudo-random
    bytes (one block repeated) so that nothing compresses."""
    block = rng.randbytes(1 << 20)
    sizes = [4 << 10, 100 << 10, 1 << 20, 8 << 20, 64 << 20]
    total, n = 0, 0
    while total < 2 << 30:
        folder = os.path.join(root, f"part{n // 50:02d}")
        os.makedirs(folder, exist_ok=True)
        size = sizes[n % len(sizes)]
        with open(os.path.join(folder, f"data{n:04d}.bin"), "wb") as f:
            f.write(n.to_bytes(8, "little"))
            left = size - 8
            while left > 0:
                f.write(block[: min(left, len(block))])
                left -= len(block)
        total += size
        n += 1
    return n


def make(dest, name, maker):
    root = os.path.join(dest, name)
    done = os.path.join(dest, f".{name}.done")
    if os.path.exists(done):
        print(f"{root}: kept")
        return
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    files = maker(root, random.Random(42))
    open(done, "w").close()
    print(f"{root}: {files} files")


KINDS = {"big": make_big, "wide": make_wide, "scale": make_scale, "data": make_data}


def main():
    if len(sys.argv) < 2 or any(kind not in KINDS for kind in sys.argv[2:]):
        sys.exit(__doc__)
    dest = sys.argv[1]
    refuse_repository(dest)
    os.makedirs(dest, exist_ok=True)
    for kind in sys.argv[2:] or ["big", "wide"]:
        make(dest, kind, KINDS[kind])


if __name__ == "__main__":
    main()
