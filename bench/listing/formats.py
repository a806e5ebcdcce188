#!/usr/bin/env python3
"""Times the list's data formats against the text list of the same run.

  formats.py CLI TREE OUTDIR RUNS [BROWSER_DIR]

Runs `quillrow-cli list TREE -o FILE --format F` for text, csv, json and html
in turn, RUNS times each after a warm-up, so that every format sees the same
machine load. Prints the median wall time and processor time (user + system) of each, their
ratios to the text list's, the peak memory of each (and its ratio), and the HTML page's size per
entry. With BROWSER_DIR (tools/browser, puppeteer-core installed) the page is
also opened in headless chromium: the time until it is ready and until a
search has answered.
"""
import json
import os
import statistics
import subprocess
import sys

from timing import measure, peak_kib

FORMATS = ["text", "csv", "json", "html"]


def main():
    cli, tree, outdir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    browser = sys.argv[5] if len(sys.argv) > 5 else None
    argv = {f: [cli, "list", tree, "--format", f, "-o", os.path.join(outdir, "list." + f)]
            for f in FORMATS}
    times = {f: [] for f in FORMATS}
    cpus = {f: [] for f in FORMATS}
    for r in range(runs + 1):
        for f in FORMATS:
            sample = measure(argv[f])
            t, cpu = sample.wall, sample.cpu
            if r > 0:
                times[f].append(t)
                cpus[f].append(cpu)
    peaks = {f: peak_kib(argv[f]) for f in FORMATS}
    name = os.path.basename(tree.rstrip("/"))
    entries = sum(1 for _ in open(argv["json"][-1], "rb")) - 1
    print(f"{name}: {entries} entries (JSON objects of folders and files); {runs} runs each, medians")
    print(f"  load average at the end: {os.getloadavg()[0]:.2f}")
    text_time = statistics.median(times["text"])
    text_cpu = statistics.median(cpus["text"])
    for f in FORMATS:
        m = statistics.median(times[f])
        c = statistics.median(cpus[f])
        size = os.path.getsize(argv[f][-1])
        print(f"  {f:5s} wall {m:7.3f} s  ratio {m / text_time:.2f}   processor {c:7.3f} s  ratio"
              f" {c / text_cpu:.2f}   peak {peaks[f] / 1024:7.1f} MiB"
              f"  ratio {peaks[f] / peaks['text']:.2f}   file {size / 1048576:8.1f} MiB")
    html = argv["html"][-1]
    print(f"  html: {os.path.getsize(html) / entries:.1f} bytes per entry")
    if browser:
        result = subprocess.run(["node", os.path.join(browser, "check-index.mjs"), html, "img_12345"],
                                stdout=subprocess.PIPE, text=True, check=True)
        report = json.loads(result.stdout)
        if report["errors"] or report["requests"]:
            sys.exit(f"formats.py: the page reported {report['errors']} {report['requests']}")
        print(f"  chromium: page ready {report['readyMs'] / 1000:.2f} s, search answered"
              f" {report['searchMs'] / 1000:.2f} s ({report['searchStatus']})")


if __name__ == "__main__":
    main()
