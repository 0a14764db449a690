"""One run and save of a project in a fresh engine_bench process, as the paired comparisons
time it: one run a process, as a user's run makes one project, on a heap no earlier run grew."""
import json
import subprocess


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
