#!/usr/bin/env python3
"""Times `quorvex expand` against a memchr scan of the same bytes, GNU m4 (-P) and `cpp -P`.

Usage: compare.py [BUILD_BIN_DIR] [--sizes 1,10,100] [--runs 7] [--before OTHER_QUORVEX]

For each size (MB) it writes the mixed workload in each tool's own syntax, then runs every tool
once per round, in turn, for --runs rounds, with its output thrown away, so that a change in the
machine's load falls on all of them alike. It prints each tool's median wall time as MB/s of
input, the ratio of quorvex's median throughput to each other's, the median of the ratios taken
round by round, and each tool's peak memory against the input size.

The scan (preprocessor_scan_baseline) reads the file as quorvex expand does and finds every '%'
and line end in it with memchr: the floor for any scanner of this language. --before times a
second quorvex binary in the same rounds, for a paired before-and-after comparison.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def run_once(argv, folder):
    """Wall time of one run, and its peak resident size in bytes.

    The peak comes from GNU time: a child started from this interpreter would count the
    interpreter's own pages in its peak until it execs.
    """
    report = os.path.join(folder, "peak")
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, stdout=sink, check=True)
        elapsed = time.perf_counter() - start
    with open(report) as f:
        return elapsed, int(f.read().split()[-1]) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="?", default="build/bin")
    parser.add_argument("--sizes", default="1,10,100")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--before", help="another quorvex binary, timed in the same rounds")
    args = parser.parse_args()
    quorvex = os.path.join(args.bindir, "quorvex")
    generate = os.path.join(args.bindir, "preprocessor_workload")
    scan = os.path.join(args.bindir, "preprocessor_scan_baseline")
    keys = {"on": "1", "name": "World"}
    quorvex_defines = sum((["-D", f"{k}={v}"] for k, v in keys.items()), [])
    defines = [f"-D{k}={v}" for k, v in keys.items()]

    print(f"{'workload':<10}{'MB':>5}  {'tool':<9}{'MB/s':>9}{'peak/input':>12}"
          f"{'quorvex x':>11}{'paired x':>10}")
    with tempfile.TemporaryDirectory() as folder:
        for size in (int(s) for s in args.sizes.split(",")):
            for workload in ("plain", "mixed"):
                files = {}
                for dialect in ("quorvex", "m4", "cpp") if workload == "mixed" else ("quorvex",):
                    files[dialect] = os.path.join(folder, f"{workload}-{size}.{dialect}")
                    subprocess.run([generate, dialect, workload, str(size), files[dialect]],
                                   check=True)
                tools = {"quorvex": [quorvex, "expand"] + quorvex_defines + [files["quorvex"]]}
                if args.before:
                    tools["before"] = [args.before, "expand"] + quorvex_defines + [files["quorvex"]]
                tools["scan"] = [scan, files["quorvex"]]
                if workload == "mixed":
                    tools["m4"] = ["m4", "-P"] + defines + [files["m4"]]
                    tools["cpp"] = ["cpp", "-P"] + defines + [files["cpp"]]
                times = {tool: [] for tool in tools}
                peaks = {tool: 0 for tool in tools}
                for _ in range(args.runs):
                    for tool, argv in tools.items():
                        elapsed, peak = run_once(argv, folder)
                        times[tool].append(elapsed)
                        peaks[tool] = max(peaks[tool], peak)
                for tool in tools:
                    dialect = tool if tool in ("m4", "cpp") else "quorvex"
                    input_size = os.path.getsize(files[dialect])
                    rate = input_size / statistics.median(times[tool]) / 1e6
                    ratio = paired = ""
                    if tool != "quorvex":
                        quorvex_rate = os.path.getsize(files["quorvex"]) / statistics.median(times["quorvex"]) / 1e6
                        ratio = f"{quorvex_rate / rate:10.2f}x"
                        rounds = [(input_size / t) / (os.path.getsize(files["quorvex"]) / q)
                                  for q, t in zip(times["quorvex"], times[tool])]
                        paired = f"{1 / statistics.median(rounds):9.2f}x"
                    print(f"{workload:<10}{size:>5}  {tool:<9}{rate:9.1f}{peaks[tool] / input_size:12.2f}"
                          f"{ratio:>11}{paired:>10}")
                for path in files.values():
                    os.remove(path)


if __name__ == "__main__":
    main()
