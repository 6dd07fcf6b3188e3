"""Prints how fast scorecompiler is, as ratios: those hold from one machine to the next, and milliseconds do not.

usage: compiling.py SCORECOMPILER
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import workloads

SECONDS_FOR_EACH_ROW = 3


def seconds_of(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def compare(title, command, other, other_name):
    """Runs the two in turn, so that whatever else the machine does slows both alike."""
    ours, theirs = [], []
    while len(ours) < 5 or sum(ours) + sum(theirs) < SECONDS_FOR_EACH_ROW:
        ours.append(seconds_of(command))
        theirs.append(seconds_of(other))
    a, b = statistics.median(ours), statistics.median(theirs)
    print(f"{title:32}{a * 1000:8.1f} ms   {other_name:9}{b * 1000:7.1f} ms   ratio {a / b:5.2f}")


def note_count(path):
    return subprocess.check_output(["midicsv", path]).count(b"Note_on_c")


def peak_megabytes(command):
    report = subprocess.run(["/usr/bin/time", "--format=%M", *command], capture_output=True, check=True).stderr
    return int(report.split()[-1]) / 1024


def main(compiler):
    def compiling(name, sheet, *options):
        Path(name).write_text(sheet)
        return [compiler, name, "--output", "ours.mid", *options]

    for name, text in workloads.SIDE_DOCUMENTS.items():
        Path(name).write_text(text)

    for title, (sheet, abc) in workloads.races():
        Path("piece.abc").write_text(abc)
        compare(title, compiling("piece.sheet", sheet), ["abc2midi", "piece.abc", "-silent", "-o", "abc.mid"], "abc2midi")
        if note_count("ours.mid") != note_count("abc.mid"):
            sys.exit(f"{title}: the two programs did not play the same number of notes")

    for title, sheet_of, options in workloads.GROWTH:
        large, small = (compiling(f"{bars}.sheet", sheet_of(bars), *options) for bars in (20_000, 2_000))
        compare(f"ten times the {title}", large, small, "a tenth")

    million = compiling("million.sheet", workloads.melody(tracks=10, bars=12_500)[0])
    seconds = statistics.median(seconds_of(million) for _ in range(5))
    print(f"{note_count('ours.mid'):,} notes".ljust(32) + f"{seconds * 1000:8.1f} ms   {peak_megabytes(million):.0f} MB")


if __name__ == "__main__":
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        main(program)
