#!/usr/bin/env python3
"""Times quillrow-cli list against find -printf on one tree, in the same run.

  compare.py CLI TREE OUTDIR RUNS

Both commands write the same fields of every file (name, date, size) to a file
in OUTDIR. Runs alternate between the two so that both see the same machine
load; the first run of each is a warm-up. Prints the medians of wall time and
of CPU time (user + system), their ratios, and the peak memory of quillrow-cli.
"""
import os
import statistics
import subprocess
import sys

from timing import peak_kib, timed

FIND_FORMAT = "\\t%f\\t%TY/%Tm/%Td %TH:%TM:%TS\\t%s\\n"


def main():
    cli, tree, outdir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    list_file = os.path.join(outdir, "list.txt")
    find_file = os.path.join(outdir, "find.txt")
    ours = [cli, "list", tree, "-o", list_file]
    theirs = ["find", tree, "!", "-type", "d", "-printf", FIND_FORMAT.encode().decode("unicode_escape")]
    samples = {"quillrow": [], "find": []}
    for run in range(runs + 1):
        q = timed(ours, subprocess.DEVNULL)
        with open(find_file, "wb") as out:
            f = timed(theirs, out)
        if run > 0:
            samples["quillrow"].append(q)
            samples["find"].append(f)

    def median(name, index):
        return statistics.median(s[index] for s in samples[name])

    with open(list_file, "rb") as f:
        list_lines = sum(1 for _ in f)
    with open(find_file, "rb") as f:
        find_lines = sum(1 for _ in f)
    name = os.path.basename(tree.rstrip("/"))
    q_wall, f_wall = median("quillrow", 0), median("find", 0)
    q_cpu, f_cpu = median("quillrow", 1), median("find", 1)
    print(f"{name}: {find_lines} files; list of {list_lines} lines; {runs} runs each, medians")
    print(f"  wall  quillrow {q_wall:.3f} s   find {f_wall:.3f} s   ratio {q_wall / f_wall:.2f}")
    print(f"  cpu   quillrow {q_cpu:.3f} s   find {f_cpu:.3f} s   ratio {q_cpu / f_cpu:.2f}")
    print(f"  peak memory quillrow {peak_kib(ours) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
