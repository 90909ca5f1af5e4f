"""Times shelvix-cli check of a generated collection against shelvix-cli
generate of the same collection, side by side in one run: warm cache on the
local disk, with their peak resident memory, and through the FUSE delay
layer, mounted afresh for each run. Prints the figures as Markdown.

  python3 bench/check.py --bin build-bench/bin [--books 20000] [--pages 300] [--repeats 5]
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
    p.add_argument("--fuse-books", type=int, default=1000)
    p.add_argument("--fuse-pages", type=int, default=100)
    p.add_argument("--fuse-delay-us", type=int, default=1000)
    return p.parse_args()


def tree(args, name, books, pages):
    """The collection run.py makes for the same shape and seed, made once."""
    root = os.path.join(args.work, f"{name}-{books}x{pages}-s{args.seed}")
    marker = root + ".done"
    if not os.path.exists(marker):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(args.work, exist_ok=True)
        out = subprocess.run([os.path.join(args.bin, "shelvix-bench-tree"), root,
                              str(books), str(pages), str(args.seed)],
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


def commands(cli, scratch, root):
    return {
        "generate": [cli, "generate", "--quiet", "--output",
                     os.path.join(scratch, "bkList.dat"), root],
        "check --no-sizes": [cli, "check", "--quiet", "--no-sizes", root],
        "check": [cli, "check", "--quiet", root],
    }


def measure(args, commands, env, before=None):
    """Median wall seconds and peak KiB of each command, run round-robin so
    that the machine's load falls on all alike, and the highest load average."""
    load = os.getloadavg()[0]
    times = {name: [] for name in commands}
    memory = {name: [] for name in commands}
    for _ in range(args.repeats):
        for name, command in commands.items():
            if before:
                before()
            wall, kib = run(command, env)
            times[name].append(wall)
            memory[name].append(kib)
        load = max(load, os.getloadavg()[0])
    return ({n: statistics.median(t) for n, t in times.items()},
            {n: statistics.median(m) for n, m in memory.items()}, load)


class Fuse:
    """The delay layer over `source`, mounted afresh for each run so that no
    entry is cached."""

    def __init__(self, args, source):
        self.args, self.source = args, source
        self.mountpoint = os.path.join(args.work, "check-mnt")
        os.makedirs(self.mountpoint, exist_ok=True)
        self.process = None

    def mount(self):
        self.unmount()
        self.process = subprocess.Popen([os.path.join(self.args.bin, "shelvix-bench-fuse"),
                                         self.source, self.mountpoint,
                                         str(self.args.fuse_delay_us), "128"])
        for _ in range(200):
            if os.path.ismount(self.mountpoint):
                return
            time.sleep(0.02)
        raise RuntimeError("the FUSE layer did not mount")

    def unmount(self):
        if self.process:
            subprocess.run(["fusermount3", "-u", self.mountpoint], check=False)
            self.process.wait()
            self.process = None


def main():
    args = parse()
    root, books, folders, files = tree(args, "tree", args.books, args.pages)
    cli = os.path.join(args.bin, "shelvix-cli")
    scratch = tempfile.mkdtemp(prefix="shelvix-check-bench-")
    env = dict(os.environ, XDG_DATA_HOME=scratch)
    local = commands(cli, scratch, root)
    for command in local.values():  # warms the cache
        run(command, env)
    times, memory, load = measure(args, local, env)

    froot, fbooks, ffolders, ffiles = tree(args, "share", args.fuse_books, args.fuse_pages)
    fuse = Fuse(args, froot)
    try:
        ftimes, _, fload = measure(args, commands(cli, scratch, fuse.mountpoint), env, fuse.mount)
    finally:
        fuse.unmount()
    shutil.rmtree(scratch)

    print(f"### Check of {books} books, {folders} folders, {files} files, warm cache "
          f"({os.cpu_count()} cores, load average up to {load:.1f}; median of {args.repeats})\n")
    print("| command | wall s | × generate | peak KiB | bytes per book over generate |")
    print("|---|---:|---:|---:|---:|")
    for name in local:
        extra = (memory[name] - memory["generate"]) * 1024 / books
        print(f"| {name} | {times[name]:.3f} | {times[name] / times['generate']:.2f} | "
              f"{memory[name]:.0f} | {extra:+.0f} |")
    print(f"\n### Check through the FUSE layer, {args.fuse_delay_us} µs per operation: "
          f"{fbooks} books, {ffolders} folders, {ffiles} files, mounted afresh for each run "
          f"(load average up to {fload:.1f}; median of {args.repeats})\n")
    print("| command | wall s | × generate |")
    print("|---|---:|---:|")
    for name in local:
        print(f"| {name} | {ftimes[name]:.3f} | {ftimes[name] / ftimes['generate']:.2f} |")


if __name__ == "__main__":
    main()
