"""Times shelvix-cli check of a generated collection against shelvix-cli
generate of the same collection, side by side in one run: warm cache on the
local disk, with their peak resident memory, and through the FUSE delay
layer, mounted afresh for each run. The collections are made --sound: pages
of one byte but for a few empty ones, titles of their own, so that the
check reports a few problems, as in a real collection, not every book.
Writes the figures as the part "## Check of a collection" of --out.

  python3 bench/check.py --bin build-bench/bin --out docs/benchmarks.md [--books 20000]
      [--pages 300] [--repeats 5]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import benchmarks_md

SECTION = "## Check of a collection"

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
    p.add_argument("--out", required=True)
    return p.parse_args()


def tree(args, name, books, pages):
    """The --sound collection of that shape and seed, made once."""
    root = os.path.join(args.work, f"{name}-{books}x{pages}-s{args.seed}")
    marker = root + ".done"
    if not os.path.exists(marker):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(args.work, exist_ok=True)
        out = subprocess.run([os.path.join(args.bin, "shelvix-bench-tree"), root,
                              str(books), str(pages), str(args.seed), "--sound"],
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
    root, books, folders, files = tree(args, "sound", args.books, args.pages)
    cli = os.path.join(args.bin, "shelvix-cli")
    scratch = tempfile.mkdtemp(prefix="shelvix-check-bench-")
    env = dict(os.environ, XDG_DATA_HOME=scratch)
    local = commands(cli, scratch, root)
    for command in local.values():  # warms the cache
        run(command, env)
    times, memory, load = measure(args, local, env)
    problems, reported = reported_problems(cli, root, env)

    froot, fbooks, ffolders, ffiles = tree(args, "soundshare", args.fuse_books, args.fuse_pages)
    fuse = Fuse(args, froot)
    try:
        ftimes, _, fload = measure(args, commands(cli, scratch, fuse.mountpoint), env, fuse.mount)
    finally:
        fuse.unmount()
    shutil.rmtree(scratch)

    lines = [SECTION, "",
             f"Written by `python3 bench/check.py --bin build-bench/bin --out docs/benchmarks.md "
             f"--repeats {args.repeats}` (Release build, {time.strftime('%Y-%m-%d')}) on a "
             f"shared machine of {os.cpu_count()} cores while other sessions built and tested "
             "(load averages in the titles). `shelvix-cli generate`, `check --no-sizes` and "
             "`check` ran round-robin on the collection `shelvix-bench-tree ... --sound` makes: "
             "pages of one byte but for the first page of every 500th book, and a title of its "
             f"own in each bookinfo.dat, so that the check reports {problems} problems "
             f"({reported}), not every book.", "",
             f"### Check of {books} books, {folders} folders, {files} files, warm cache "
             f"(load average up to {load:.1f}; median of {args.repeats})", "",
             "| command | wall s | × generate | peak KiB | bytes per book over generate |",
             "|---|---:|---:|---:|---:|"]
    for name in local:
        extra = (memory[name] - memory["generate"]) * 1024 / books
        lines.append(f"| {name} | {times[name]:.3f} | {times[name] / times['generate']:.2f} | "
                     f"{memory[name]:.0f} | {extra:+.0f} |")
    lines += ["", f"### Check through the FUSE layer, {args.fuse_delay_us} µs per operation: "
              f"{fbooks} books, {ffolders} folders, {ffiles} files, mounted afresh for each run "
              f"(load average up to {fload:.1f}; median of {args.repeats})", "",
              "| command | wall s | × generate |", "|---|---:|---:|"]
    for name in local:
        lines.append(f"| {name} | {ftimes[name]:.3f} | {ftimes[name] / ftimes['generate']:.2f} |")
    ratio = {n: times[n] / times["generate"] for n in local}
    per_book = (memory["check"] - memory["generate"]) * 1024 / books
    fuse_ratio = {n: ftimes[n] / ftimes["generate"] for n in local}
    lines += ["", "| target | measured | verdict |", "|---|---|---|",
              f"| check without sizes ≤ 1.5× generate, warm cache | {ratio['check --no-sizes']:.2f}× "
              f"| {verdict(ratio['check --no-sizes'] <= 1.5)} |",
              f"| check with sizes ≤ 3× generate, warm cache | {ratio['check']:.2f}× | "
              f"{verdict(ratio['check'] <= 3)} |",
              f"| memory ≤ 200 bytes per book over generate | {per_book:+.0f} (check with sizes) | "
              f"{verdict(per_book <= 200)} |",
              "| check --no-sizes within 1.2× of generate through the FUSE layer | "
              f"{fuse_ratio['check --no-sizes']:.2f}× | "
              f"{verdict(fuse_ratio['check --no-sizes'] <= 1.2)} |",
              f"| check with sizes through the FUSE layer | {fuse_ratio['check']:.2f}× | stated |"]
    lines += ["", "Why:", "",
              "- The sizes come with the one listing of each book, taken by the read-ahead "
              "worker that lists it (one worker per processor at most on a local disk): on Linux "
              "an `fstatat` per page file on the folder it has open, "
              f"{files:,} status calls here, processor work in the kernel, so the ratio follows "
              "the machine's load; on Windows the listing carries the sizes and no call is made.",
              "- Through the FUSE layer each status call waits for the daemon; the calls of one "
              "book are made one after another by the worker listing it, the books side by side "
              "(up to 64 workers on a FUSE mount), so the check with sizes takes about pages × "
              "delay × books ÷ workers. Making the calls of one book in parallel is left undone.",
              "- The check keeps no records, which generate does, and a few problems: its peak "
              "is below generate's on this tree. A collection whose every book is reported (all "
              "pages empty, or a third of the books sharing one title, as the tree without "
              "--sound has) costs the reports' text on top: about 1.5 KB per book there."]
    section = "\n".join(lines) + "\n"
    print(section)
    benchmarks_md.write_part(args.out, SECTION, section)


def verdict(met):
    return "met" if met else "**missed**"


def reported_problems(cli, root, env):
    """The problems the check reports on `root`, in all and by kind."""
    out = subprocess.run([cli, "check", "--quiet", root], capture_output=True, text=True,
                         env=env).stdout
    kinds = {}
    for line in out.splitlines():
        if line.count("\t") >= 2:
            kind = line.split("\t", 1)[0]
            kinds[kind] = kinds.get(kind, 0) + 1
    return sum(kinds.values()), ", ".join(f"{n} {k}" for k, n in sorted(kinds.items()))


if __name__ == "__main__":
    main()
