#!/usr/bin/env python3
"""Times a trivial `quorvex run` against `quorvex expand` of an empty file, paired.

Usage: compare_start.py [BUILD_BIN_DIR] [--rounds 41]

Each round starts both whole processes one after the other, in an order that alternates, so that
whatever the machine does meanwhile weighs on both alike. It prints the median wall time of each
command over the rounds, and the ratio of the medians: the cost of what `run` loads (the package
and the libraries it links) and does (an IDE with no project, an empty macro) beyond the
preprocessor's start. The goal is a ratio within 2.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def wall_time(argv, cwd):
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=sink, cwd=cwd, check=True)
        return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="?", default="build/bin")
    parser.add_argument("--rounds", type=int, default=41)
    args = parser.parse_args()
    quorvex = os.path.abspath(os.path.join(args.bindir, "quorvex"))

    with tempfile.TemporaryDirectory() as folder:
        empty = os.path.join(folder, "empty.mac")
        open(empty, "wb").close()
        commands = {
            "expand": [quorvex, "expand", empty],
            "run": [quorvex, "run", empty, "--project", folder],
            "run *BuiltIn": [quorvex, "run", "*BuiltIn", "--project", folder],
        }
        times = {name: [] for name in commands}
        for name, argv in commands.items():  # once each, so that the files are in the page cache
            wall_time(argv, folder)
        names = list(commands)
        for round_number in range(args.rounds):
            order = names if round_number % 2 == 0 else names[::-1]
            for name in order:
                times[name].append(wall_time(commands[name], folder))

    base = statistics.median(times["expand"])
    print(f"{'command':<16}{'median ms':>10}{'min ms':>9}{'x expand':>10}")
    for name in names:
        median = statistics.median(times[name])
        print(f"{name:<16}{median * 1e3:10.2f}{min(times[name]) * 1e3:9.2f}{median / base:10.2f}")


if __name__ == "__main__":
    main()
