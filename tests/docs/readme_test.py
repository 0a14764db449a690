#!/usr/bin/env python3
"""Runs the README's command blocks as a reader would, so that the README cannot drift.

A block fenced as ``sh`` runs with bash, from a fresh folder of its own that holds the build tree
and the samples as the top of the clone does, and must succeed; the ``text`` block right after
it, if any, is what it must print, with $PWD standing for that folder. A block fenced as
``sh gui`` starts a window under the offscreen platform, which must still be up a few seconds
later. Blocks fenced otherwise (``console``: set-up, system-wide installs, long benchmarks;
``text``: usage) are not run.

Usage: readme_test.py README BUILD_DIR
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

BLOCK_SECONDS = 60  # a block that takes longer has hung
WINDOW_SECONDS = 3  # how long a window must stay up


def blocks(text):
    """Each fenced block as (info string, body), in order."""
    return re.findall(r"^```([^\n]*)\n(.*?)^```$", text, re.M | re.S)


def folder_for(root, build):
    folder = tempfile.mkdtemp(prefix="readme-")
    os.symlink(build, os.path.join(folder, "build"))
    for name in ("samples", "docs", "scripts"):
        os.symlink(os.path.join(root, name), os.path.join(folder, name))
    return folder


def environment(folder):
    env = dict(os.environ)
    env["HOME"] = os.path.join(folder, "home")
    env["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def run(body, folder):
    done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", body], cwd=folder,
                          env=environment(folder), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=BLOCK_SECONDS)
    out = done.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    for name in {folder, os.path.realpath(folder)}:
        out = out.replace(name, "$PWD")
    return done.returncode, out, done.stderr.decode("utf-8", "replace")


def stays_up(body, folder):
    window = subprocess.Popen(["bash", "-e", "-c", body], cwd=folder, env=environment(folder),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, start_new_session=True)
    time.sleep(WINDOW_SECONDS)
    up = window.poll() is None
    if up:
        os.killpg(window.pid, signal.SIGKILL)
    _, err = window.communicate()
    return up, err.decode("utf-8", "replace")


def main():
    readme, build = sys.argv[1], os.path.realpath(sys.argv[2])
    root = os.path.dirname(os.path.realpath(readme))
    with open(readme, encoding="utf-8") as f:
        found = blocks(f.read())
    failures, ran = [], 0
    for i, (info, body) in enumerate(found):
        info = info.strip()
        if info not in ("sh", "sh gui"):
            continue
        ran += 1
        folder = folder_for(root, build)
        try:
            if info == "sh gui":
                up, err = stays_up(body, folder)
                if not up:
                    failures.append(f"window of block {body.strip()!r} did not stay up: {err}")
                continue
            status, out, err = run(body, folder)
            if status != 0:
                failures.append(f"block {body.strip()!r} ended with {status}: {err}")
                continue
            following = found[i + 1] if i + 1 < len(found) else None
            if following and following[0].strip() == "text" and out != following[1]:
                failures.append(f"block {body.strip()!r} printed\n{out}\ninstead of\n{following[1]}")
        finally:
            subprocess.run(["rm", "-rf", folder], check=False)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{ran - len(failures)} passed, {len(failures)} failed")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
