#!/usr/bin/env python3
"""Times the list's checksums against their peers in the same run.

  checksums.py CLI TREE OUTDIR RUNS

TREE is the benchmark's "data" tree (make_trees.py DEST data: about 2 GiB).
- warm cache: `quillrow-cli list TREE --checksum sha256` against
  `find TREE -type f -exec sha256sum {} +`, xxh128 against `xxhsum -H2`;
- cold-ish cache: before every run each file's cached pages are dropped
  (posix_fadvise DONTNEED, which needs no privilege), then
  `quillrow-cli list TREE --checksum sha256|xxh128` against reading the same
  files with `find TREE -type f -exec cat {} + >/dev/null`.
Runs alternate so that every command sees the same load; the first is a
warm-up. Prints the median wall and processor times (user + system) and the
ratios of the wall times.
"""
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    start = time.perf_counter()
    before = os.times()
    subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
    after = os.times()
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return time.perf_counter() - start, cpu


def drop_cache(tree):
    for folder, _, names in os.walk(tree):
        for name in names:
            fd = os.open(os.path.join(folder, name), os.O_RDONLY)
            try:
                os.fsync(fd)
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            finally:
                os.close(fd)


def measure(commands, runs, before=None):
    times = {name: [] for name in commands}
    cpus = {name: [] for name in commands}
    for r in range(runs + 1):
        for name, argv in commands.items():
            if before:
                before()
            t, c = run(argv)
            if r > 0:
                times[name].append(t)
                cpus[name].append(c)
    return ({n: statistics.median(v) for n, v in times.items()},
            {n: statistics.median(v) for n, v in cpus.items()})


def main():
    cli, tree, outdir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    out = os.path.join(outdir, "checksums.txt")
    size = sum(os.path.getsize(os.path.join(f, n)) for f, _, ns in os.walk(tree) for n in ns)
    print(f"{os.path.basename(tree.rstrip('/'))}: {size / 2**30:.2f} GiB; {runs} runs each, medians;"
          f" load average {os.getloadavg()[0]:.2f}")
    mine = {alg: [cli, "list", tree, "-o", out, "--checksum", alg] for alg in ("sha256", "xxh128")}
    warm = {
        "sha256": mine["sha256"],
        "sha256sum": ["find", tree, "-type", "f", "-exec", "sha256sum", "{}", "+"],
        "xxh128": mine["xxh128"],
        "xxhsum": ["find", tree, "-type", "f", "-exec", "xxhsum", "-H2", "{}", "+"],
    }
    wall, cpu = measure(warm, runs)
    for name, peer in (("sha256", "sha256sum"), ("xxh128", "xxhsum")):
        print(f"  warm {name}: wall {wall[name]:.3f} s, processor {cpu[name]:.3f} s; {peer}:"
              f" wall {wall[peer]:.3f} s, processor {cpu[peer]:.3f} s; wall ratio"
              f" {wall[name] / wall[peer]:.2f}")
    cold = {
        "cat": ["sh", "-c", 'find "$1" -type f -exec cat {} + >/dev/null', "sh", tree],
        "sha256": mine["sha256"],
        "xxh128": mine["xxh128"],
    }
    wall, cpu = measure(cold, runs, lambda: drop_cache(tree))
    for name in ("sha256", "xxh128"):
        print(f"  cold-ish {name}: wall {wall[name]:.3f} s, processor {cpu[name]:.3f} s; cat:"
              f" wall {wall['cat']:.3f} s, processor {cpu['cat']:.3f} s; wall ratio"
              f" {wall[name] / wall['cat']:.2f}")


if __name__ == "__main__":
    main()
