#!/usr/bin/env python3
"""Times a project of 10,000 form units against one of 1,000 in engine_bench, paired.

Usage: compare_units.py [BUILD_BIN_DIR] [--rounds 9] [--sizes 1000,10000] [--before OTHER_BENCH]
                        [--benchmark BM_ProjectOfRenamedFormUnits]

Each round starts engine_bench once per size, each time for one run and save of
BM_ProjectOfFormUnits of that size alone, in an order that alternates, so that whatever the
machine does meanwhile weighs on both alike. One run a process, as a user's run makes one
project: left to choose its own count, the bench repeats the smaller size in one process, on a
heap the earlier runs have grown already, and the larger once, on a fresh one, which compares
unlike things. It prints the median time of a run and save of each size over the rounds, the
ratio of the medians to the smallest size, and the median of the ratios taken round by round.
The goal is 10,000 units within 12 times the time of 1,000: the cost of adding a unit must not
grow with the units already there. The runs write their projects under TMPDIR, which is
/dev/shm unless set, so that the disk's own speed is not what is measured. --before times a
second engine_bench in the same rounds, for a paired before-and-after comparison; --benchmark
times another benchmark of units instead, such as the one whose forms are renamed.
"""
import os
import statistics

from one_run import benches_of, paired_arguments, run_time


def main():
    parser = paired_arguments(rounds=9)
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--benchmark", default="BM_ProjectOfFormUnits")
    args = parser.parse_args()
    env = dict(os.environ)
    env.setdefault("TMPDIR", "/dev/shm")
    benches = benches_of(args)
    sizes = [int(s) for s in args.sizes.split(",")]
    runs = [(name, units) for name in benches for units in sizes]

    times = {run: [] for run in runs}
    for round_number in range(args.rounds):
        for name, units in runs if round_number % 2 == 0 else runs[::-1]:
            times[(name, units)].append(run_time(benches[name], args.benchmark, units, env))

    print(f"{'bench':<8}{'units':>7}{'median ms':>11}{'min ms':>9}{'x smallest':>12}"
          f"{'paired x':>10}")
    for name, units in runs:
        own = times[(name, units)]
        base = times[(name, sizes[0])]
        paired = statistics.median(t / b for t, b in zip(own, base))
        print(f"{name:<8}{units:>7}{statistics.median(own):11.1f}{min(own):9.1f}"
              f"{statistics.median(own) / statistics.median(base):12.2f}{paired:10.2f}")


if __name__ == "__main__":
    main()
