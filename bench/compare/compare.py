#!/usr/bin/env python3
"""Times quillrow-cli compare against diff of the same two lists sorted, in
the same run.

  compare.py CLI OLD NEW WORKDIR RUNS

Sorts both lists once into WORKDIR (LC_ALL=C sort), then runs, RUNS times
after a warm-up and alternating so that all see the same load:
`quillrow-cli compare OLD NEW`, `diff` of the sorted lists, and sort plus
diff of the unsorted ones. Prints medians of wall time, CPU time and peak
memory, the ratios of compare to its peers, and whether the target (under
5 s and 1 GiB) is met.
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "listing"))
from timing import measure  # noqa: E402

# diff and compare exit 1 when the lists differ.
DIFFERENT = (0, 1)


def main():
    cli, old, new, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
    env = dict(os.environ, LC_ALL="C")
    sorted_old, sorted_new = os.path.join(work, "old.sorted"), os.path.join(work, "new.sorted")
    for source, target in ((old, sorted_old), (new, sorted_new)):
        subprocess.run(["sort", "-o", target, source], env=env, check=True)
    sort_diff = ("LC_ALL=C sort '%s' >'%s/a' && LC_ALL=C sort '%s' >'%s/b' && diff '%s/a' '%s/b'"
                 % (old, work, new, work, work, work))
    commands = {
        "compare": [cli, "compare", old, new],
        "diff": ["diff", sorted_old, sorted_new],
        "sort+diff": ["sh", "-c", sort_diff],
    }
    samples = {name: [] for name in commands}
    for run in range(runs + 1):
        for name, argv in commands.items():
            sample = measure(argv, ok_codes=DIFFERENT)
            if run > 0:
                samples[name].append(sample)

    def median(name, field):
        return statistics.median(getattr(s, field) for s in samples[name])

    with open(old, "rb") as f:
        lines = sum(1 for _ in f)
    print(f"lists: {lines} lines, {os.path.getsize(old) / 1048576:.0f} MiB each; {runs} runs, medians")
    for name in commands:
        print(f"  {name:9s} wall {median(name, 'wall'):6.2f} s   cpu {median(name, 'cpu'):6.2f} s"
              f"   peak {median(name, 'peak_kib') / 1024:7.1f} MiB")
    for peer in ("diff", "sort+diff"):
        print(f"  compare / {peer}: wall {median('compare', 'wall') / median(peer, 'wall'):.2f}"
              f"   cpu {median('compare', 'cpu') / median(peer, 'cpu'):.2f}")
    wall, peak = median("compare", "wall"), median("compare", "peak_kib") / 1024
    print(f"  target (under 5 s and 1024 MiB): {'met' if wall < 5 and peak < 1024 else 'NOT met'}")


if __name__ == "__main__":
    main()
