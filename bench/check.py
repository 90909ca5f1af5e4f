"""Times shelvix-cli check of a generated collection against shelvix-cli
generate of the same collection, side by side in one run, warm cache, and
compares their peak resident memory; prints the figures as Markdown.

  python3 bench/check.py --bin build/bin [--books 20000] [--pages 300] [--repeats 5]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "shelvix-bench"))
    p.add_argument("--books", type=int, default=20000)
    p.add_argument("--pages", type=int, default=300)
    p.add_argument("--repeats", type=int, default=5)
    p.add_argument("--seed", type=int, default=1)
    return p.parse_args()


def tree(args):
    """The collection run.py makes for the same shape and seed, made once."""
    root = os.path.join(args.work, f"tree-{args.books}x{args.pages}-s{args.seed}")
    marker = root + ".done"
    if not os.path.exists(marker):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(args.work, exist_ok=True)
        out = subprocess.run([os.path.join(args.bin, "shelvix-bench-tree"), root,
                              str(args.books), str(args.pages), str(args.seed)],
                             check=True, capture_output=True, text=True).stdout
        with open(marker, "w") as f:
            f.write(out)
    with open(marker) as f:
        books, folders, files = map(int, f.read().split())
    return root, books, folders, files


def run(command, env):
    """Wall seconds and peak resident KiB of one run; its exit status may be
    1 (a check that found something)."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        raise SystemExit(f"{command[1]} exited with {code}")
    return wall, usage.ru_maxrss


def main():
    args = parse()
    root, books, folders, files = tree(args)
    cli = os.path.join(args.bin, "shelvix-cli")
    scratch = tempfile.mkdtemp(prefix="shelvix-check-bench-")
    env = dict(os.environ, XDG_DATA_HOME=scratch)
    commands = {
        "generate": [cli, "generate", "--quiet", "--output",
                     os.path.join(scratch, "bkList.dat"), root],
        "check --no-sizes": [cli, "check", "--quiet", "--no-sizes", root],
        "check": [cli, "check", "--quiet", root],
    }
    for command in commands.values():  # warms the cache
        run(command, env)
    load = os.getloadavg()[0]
    times = {name: [] for name in commands}
    memory = {name: [] for name in commands}
    for _ in range(args.repeats):  # side by side, so that load falls on all alike
        for name, command in commands.items():
            wall, kib = run(command, env)
            times[name].append(wall)
            memory[name].append(kib)
    load = max(load, os.getloadavg()[0])
    shutil.rmtree(scratch)

    base = statistics.median(times["generate"])
    base_kib = statistics.median(memory["generate"])
    print(f"### Check of {books} books, {folders} folders, {files} files, warm cache "
          f"({os.cpu_count()} cores, load average up to {load:.1f}; median of {args.repeats})\n")
    print("| Command | Wall s | × generate | Peak KiB | bytes per book over generate |")
    print("|---|---:|---:|---:|---:|")
    for name in commands:
        wall = statistics.median(times[name])
        kib = statistics.median(memory[name])
        extra = (kib - base_kib) * 1024 / books
        print(f"| {name} | {wall:.2f} | {wall / base:.2f} | {kib:.0f} | {extra:+.0f} |")


if __name__ == "__main__":
    main()
