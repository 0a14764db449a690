#!/usr/bin/env python3
"""Times a run that makes and saves a project of 1,000 form units on a disk folder against tmpfs,
paired.

Usage: compare_disk.py [BUILD_BIN_DIR] [--rounds 21] [--disk /tmp] [--tmpfs /dev/shm]
                       [--units 1000] [--before OTHER_BENCH]

Each round starts engine_bench twice for one run and save of BM_ProjectOfFormUnits, its project
folder once on the disk (TMPDIR=--disk) and once on tmpfs, in an order that alternates, so that
whatever the machine does meanwhile weighs on both alike. It prints, for each side, the median
and worst time over the rounds, then the ratio disk/tmpfs of each round: its median and its
worst. The goal is a worst round within 2: a save as durable as ever, whose cost on a real disk
is no more than the whole run's on memory. --before times a second engine_bench in the same
rounds, for a paired before-and-after comparison.
"""
import os
import statistics

from one_run import benches_of, paired_arguments, run_time


def on_tmpfs(folder):
    real = os.path.realpath(folder)
    best = ("", "")
    with open("/proc/mounts") as mounts:
        for line in mounts:
            _, point, kind = line.split()[:3]
            inside = real == point or real.startswith(point.rstrip("/") + "/")
            if inside and len(point) > len(best[0]):
                best = (point, kind)
    return best[1] == "tmpfs"


def main():
    parser = paired_arguments(rounds=21)
    parser.add_argument("--disk", default="/tmp")
    parser.add_argument("--tmpfs", default="/dev/shm")
    parser.add_argument("--units", type=int, default=1000)
    args = parser.parse_args()
    if on_tmpfs(args.disk):
        raise SystemExit(f"{args.disk} is on tmpfs: give a folder on a disk with --disk")
    if not on_tmpfs(args.tmpfs):
        raise SystemExit(f"{args.tmpfs} is not on tmpfs")
    benches = benches_of(args)
    sides = {"disk": args.disk, "tmpfs": args.tmpfs}
    runs = [(name, side) for name in benches for side in sides]

    times = {run: [] for run in runs}
    for round_number in range(args.rounds):
        for name, side in runs if round_number % 2 == 0 else runs[::-1]:
            env = dict(os.environ, TMPDIR=sides[side])
            times[(name, side)].append(
                run_time(benches[name], "BM_ProjectOfFormUnits", args.units, env))

    print(f"{args.units} units over {args.rounds} rounds")
    print(f"{'bench':<8}{'side':<7}{'median ms':>10}{'worst ms':>10}")
    for name, side in runs:
        own = times[(name, side)]
        print(f"{name:<8}{side:<7}{statistics.median(own):10.1f}{max(own):10.1f}")
    print(f"{'bench':<8}{'disk/tmpfs median':>18}{'worst round':>13}")
    for name in benches:
        ratios = [d / t for d, t in zip(times[(name, "disk")], times[(name, "tmpfs")])]
        print(f"{name:<8}{statistics.median(ratios):18.2f}{max(ratios):13.2f}")


if __name__ == "__main__":
    main()
