#!/usr/bin/env python3
"""Times a run that makes and saves a project of 1,000 form units on a disk folder against tmpfs,
paired.

Usage: compare_disk.py [BUILD_BIN_DIR] [--rounds 15] [--disk /tmp] [--tmpfs /dev/shm]
                       [--filter 'BM_ProjectOfFormUnits/1000$']

Each round runs engine_bench's project benchmark twice, its project folder once on the disk
(TMPDIR=--disk) and once on tmpfs, in an order that alternates, so that whatever the machine
does meanwhile weighs on both alike. It prints, for each side, the median and worst time of a
run over the rounds, then the ratio disk/tmpfs of each round: its median and its worst. The goal
is a worst round within 2: a save as durable as ever, whose cost on a real disk is no more than
the whole run's on memory.
"""
import argparse
import json
import os
import statistics
import subprocess


def on_tmpfs(folder):
    with open("/proc/mounts") as mounts:
        best = ("", "")
        real = os.path.realpath(folder)
        for line in mounts:
            _, point, kind = line.split()[:3]
            inside = real == point or real.startswith(point.rstrip("/") + "/")
            if inside and len(point) > len(best[0]):
                best = (point, kind)
    return best[1] == "tmpfs"


def run_time_ms(bench, folder, pattern):
    """The mean real time of one run and save, in milliseconds, with its project under folder."""
    env = dict(os.environ, TMPDIR=folder)
    out = subprocess.run(
        [bench, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
        env=env, stdin=subprocess.DEVNULL, capture_output=True, check=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    if len(runs) != 1:
        raise SystemExit(f"{pattern} matched {len(runs)} benchmarks, not one")
    if runs[0].get("error_occurred"):
        raise SystemExit(f"{pattern}: {runs[0].get('error_message')}")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[runs[0]["time_unit"]]
    return runs[0]["real_time"] * scale


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="?", default="build/bin")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--disk", default="/tmp")
    parser.add_argument("--tmpfs", default="/dev/shm")
    parser.add_argument("--filter", default="BM_ProjectOfFormUnits/1000$")
    args = parser.parse_args()
    bench = os.path.abspath(os.path.join(args.bindir, "engine_bench"))
    if on_tmpfs(args.disk):
        raise SystemExit(f"{args.disk} is on tmpfs: give a folder on a disk with --disk")
    if not on_tmpfs(args.tmpfs):
        raise SystemExit(f"{args.tmpfs} is not on tmpfs")

    sides = {"disk": args.disk, "tmpfs": args.tmpfs}
    times = {name: [] for name in sides}
    ratios = []
    for round_number in range(args.rounds):
        order = list(sides) if round_number % 2 == 0 else list(sides)[::-1]
        this_round = {name: run_time_ms(bench, sides[name], args.filter) for name in order}
        for name, ms in this_round.items():
            times[name].append(ms)
        ratios.append(this_round["disk"] / this_round["tmpfs"])

    print(f"{args.filter} over {args.rounds} rounds")
    print(f"{'side':<8}{'median ms':>10}{'worst ms':>10}")
    for name in sides:
        print(f"{name:<8}{statistics.median(times[name]):10.1f}{max(times[name]):10.1f}")
    print(f"disk/tmpfs: median {statistics.median(ratios):.2f}, worst round {max(ratios):.2f}")


if __name__ == "__main__":
    main()
