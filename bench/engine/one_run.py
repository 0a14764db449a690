"""One run and save of a project in a fresh engine_bench process, as the paired comparisons
time it: one run a process, as a user's run makes one project, on a heap no earlier run grew."""
import argparse
import json
import os
import subprocess


def paired_arguments(rounds):
    """The arguments every paired comparison takes: the build's bin folder, the rounds and an
    earlier engine_bench to time in the same rounds."""
    parser = argparse.ArgumentParser()
    parser.add_argument("bindir", nargs="?", default="build/bin")
    parser.add_argument("--rounds", type=int, default=rounds)
    parser.add_argument("--before", help="another engine_bench, timed in the same rounds")
    return parser


def benches_of(args):
    """The benches to time, by name: this build's, and the earlier one when given."""
    benches = {"now": os.path.join(args.bindir, "engine_bench")}
    if args.before:
        benches["before"] = args.before
    return benches


def run_time(bench, benchmark, units, env):
    """Milliseconds of one run and save of a project of that many units, as the bench times it."""
    out = subprocess.run(
        [bench, f"--benchmark_filter=^{benchmark}/{units}$",
         "--benchmark_min_time=0.000001", "--benchmark_format=json"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, check=True).stdout
    (result,) = json.loads(out)["benchmarks"]
    if result.get("error_occurred"):
        raise SystemExit(f"{bench} {units}: {result['error_message']}")
    assert result["iterations"] == 1, result["iterations"]
    assert result["time_unit"] == "ms", result["time_unit"]
    return result["real_time"]
