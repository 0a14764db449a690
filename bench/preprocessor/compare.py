#!/usr/bin/env python3
"""Times `quorvex expand` against GNU m4 (-P) and `cpp -P` on the same generated work.

Usage: compare.py [BUILD_BIN_DIR] [--sizes 1,10,100]

For each size (MB) it writes the mixed workload in each tool's own syntax, runs every tool three
times with its output thrown away, and prints the best time as MB/s of input, the ratios of
quorvex's throughput to the others', and each run's peak memory against the input size.
"""
import argparse
import os
import subprocess
import tempfile
import time


def run(argv, folder):
    """Best wall time of three runs, and the largest peak resident size, in bytes.

    The peak comes from GNU time: a child started from this interpreter would count the
    interpreter's own pages in its peak until it execs.
    """
    best, peak = None, 0
    report = os.path.join(folder, "peak")
    for _ in range(3):
        with open(os.devnull, "wb") as sink:
            start = time.perf_counter()
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, stdout=sink, check=True)
            elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        with open(report) as f:
            peak = max(peak, int(f.read().split()[-1]) * 1024)
    return best, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="?", default="build/bin")
    parser.add_argument("--sizes", default="1,10,100")
    args = parser.parse_args()
    quorvex = os.path.join(args.bindir, "quorvex")
    generate = os.path.join(args.bindir, "preprocessor_workload")
    keys = {"on": "1", "name": "World"}

    print(f"{'workload':<10}{'MB':>5}  {'tool':<9}{'MB/s':>9}{'peak/input':>12}{'quorvex x':>11}")
    with tempfile.TemporaryDirectory() as folder:
        for size in (int(s) for s in args.sizes.split(",")):
            for workload, tools in (("plain", ("quorvex",)), ("mixed", ("quorvex", "m4", "cpp"))):
                results = {}
                for tool in tools:
                    path = os.path.join(folder, f"{workload}-{size}.{tool}")
                    subprocess.run([generate, tool, workload, str(size), path], check=True)
                    defines = [f"-D{k}={v}" for k, v in keys.items()]
                    argv = {
                        "quorvex": [quorvex, "expand"] + sum((["-D", f"{k}={v}"] for k, v in keys.items()), []) + [path],
                        "m4": ["m4", "-P"] + defines + [path],
                        "cpp": ["cpp", "-P"] + defines + [path],
                    }[tool]
                    input_size = os.path.getsize(path)
                    elapsed, peak = run(argv, folder)
                    results[tool] = input_size / elapsed / 1e6
                    ratio = "" if tool == "quorvex" else f"{results['quorvex'] / results[tool]:10.1f}x"
                    print(f"{workload:<10}{size:>5}  {tool:<9}{results[tool]:9.1f}{peak / input_size:12.2f}{ratio:>11}")
                    os.remove(path)


if __name__ == "__main__":
    main()
