"""Runs a command and measures it: wall time, CPU time and peak memory.

Shared by the benchmark scripts; each alternates its commands so that all
see the same machine load, and quotes medians.
"""
import os
import subprocess
import tempfile
import time
from collections import namedtuple

# wall and cpu in seconds (cpu: user + system), peak_kib: the largest
# resident set of the command, in KiB.
Sample = namedtuple("Sample", "wall cpu peak_kib")


def measure(argv, stdout=subprocess.DEVNULL, ok_codes=(0,)):
    """Runs argv once; raises CalledProcessError on an exit status not in
    ok_codes.

    The peak comes from GNU time started in between: a child forked from
    Python itself would report Python's own resident set as its least peak.
    """
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv,
                                   stdout=stdout)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode not in ok_codes:
            raise subprocess.CalledProcessError(process.returncode, argv)
        peak_kib = int(peak.read().split()[-1])
    return Sample(wall, usage.ru_utime + usage.ru_stime, peak_kib)


def run(argv):
    """The wall time of one run of argv, its output discarded."""
    return measure(argv).wall


def timed(argv, stdout):
    """Wall and CPU time of one run of argv, its output to stdout."""
    sample = measure(argv, stdout)
    return sample.wall, sample.cpu


def peak_kib(argv):
    """The peak memory of one run of argv."""
    return measure(argv).peak_kib
