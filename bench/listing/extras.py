#!/usr/bin/env python3
"""Times folder totals and checksums against their peers in the same run.

  extras.py CLI TREE OUTDIR RUNS

- totals: `quillrow-cli list TREE -o F --totals` against the plain list;
- checksums (warm cache): `quillrow-cli list TREE -o F --checksum sha256` against
  `find TREE -type f -exec sha256sum {} +`, and xxh128 against `xxhsum -H2`.
Runs alternate so that every command sees the same load; the first is a warm-up.
Prints medians and ratios.
"""
import os
import statistics
import sys

from timing import run


def main():
    cli, tree, outdir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    out = os.path.join(outdir, "extras.txt")
    commands = {
        "plain": [cli, "list", tree, "-o", out],
        "totals": [cli, "list", tree, "-o", out, "--totals"],
        "sha256": [cli, "list", tree, "-o", out, "--checksum", "sha256"],
        "sha256sum": ["find", tree, "-type", "f", "-exec", "sha256sum", "{}", "+"],
        "xxh128": [cli, "list", tree, "-o", out, "--checksum", "xxh128"],
        "xxhsum": ["find", tree, "-type", "f", "-exec", "xxhsum", "-H2", "{}", "+"],
    }
    times = {name: [] for name in commands}
    for r in range(runs + 1):
        for name, argv in commands.items():
            t = run(argv)
            if r > 0:
                times[name].append(t)
    m = {name: statistics.median(t) for name, t in times.items()}
    print(f"{os.path.basename(tree.rstrip('/'))}: {runs} runs each, medians")
    print(f"  totals  {m['totals']:.3f} s against the plain list {m['plain']:.3f} s:"
          f" ratio {m['totals'] / m['plain']:.3f}")
    print(f"  sha256  {m['sha256']:.3f} s against find -exec sha256sum {m['sha256sum']:.3f} s:"
          f" ratio {m['sha256'] / m['sha256sum']:.2f}")
    print(f"  xxh128  {m['xxh128']:.3f} s against find -exec xxhsum -H2 {m['xxhsum']:.3f} s:"
          f" ratio {m['xxh128'] / m['xxhsum']:.2f}")


if __name__ == "__main__":
    main()
