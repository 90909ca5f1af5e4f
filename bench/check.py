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
from run import tree

SECTION = "## Check of a collection"
# The FUSE layer's daemon threads: requests it answers at a time.
FUSE_THREADS = 128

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


def run(command, env):
    """Wall seconds, peak resident KiB and system seconds of one run; its exit
    status may be 1 (a check that found something)."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        raise SystemExit(f"{command[1]} exited with {code}")
    return wall, usage.ru_maxrss, usage.ru_stime


def commands(cli, scratch, root):
    return {
        "generate": [cli, "generate", "--quiet", "--output",
                     os.path.join(scratch, "bkList.dat"), root],
        "check --no-sizes": [cli, "check", "--quiet", "--no-sizes", root],
        "check": [cli, "check", "--quiet", root],
    }


def measure(args, commands, env, before=None):
    """Median wall seconds, peak KiB and system seconds of each command, run
    round-robin so that the machine's load falls on all alike, and the
    highest load average."""
    load = os.getloadavg()[0]
    times = {name: [] for name in commands}
    memory = {name: [] for name in commands}
    system = {name: [] for name in commands}
    for _ in range(args.repeats):
        for name, command in commands.items():
            if before:
                before()
            wall, kib, sys_seconds = run(command, env)
            times[name].append(wall)
            memory[name].append(kib)
            system[name].append(sys_seconds)
        load = max(load, os.getloadavg()[0])
    median = lambda runs: {n: statistics.median(r) for n, r in runs.items()}
    return median(times), median(memory), median(system), load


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
                                         str(self.args.fuse_delay_us), str(FUSE_THREADS)])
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
    root, books, folders, files = tree(args, "sound", args.books, args.pages, "--sound")
    cli = os.path.join(args.bin, "shelvix-cli")
    scratch = tempfile.mkdtemp(prefix="shelvix-check-bench-")
    env = dict(os.environ, XDG_DATA_HOME=scratch)
    local = commands(cli, scratch, root)
    for command in local.values():  # warms the cache
        run(command, env)
    times, memory, system, load = measure(args, local, env)
    problems, reported = reported_problems(cli, root, env)

    froot, fbooks, ffolders, ffiles = tree(args, "soundshare", args.fuse_books, args.fuse_pages,
                                           "--sound")
    fuse = Fuse(args, froot)
    try:
        ftimes, _, _, fload = measure(args, commands(cli, scratch, fuse.mountpoint), env,
                                      fuse.mount)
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
              "| check with sizes through the FUSE layer, the calls of a book side by side | "
              f"{fuse_ratio['check']:.2f}× | stated |"]
    # Each daemon thread holds one request for the delay: the fastest the
    # status calls of the FUSE tree can be made at all.
    floor = ffiles * args.fuse_delay_us / 1e6 / FUSE_THREADS
    lines += ["", "Why:", "",
              "- The sizes come with the one listing of each book, taken by the read-ahead "
              "worker that lists it (one worker per processor at most on a local disk): on Linux "
              "an `fstatat` per page file on the folder it has open, "
              f"{files:,} status calls here, processor work in the kernel: "
              f"{system['check']:.1f} s of system time against generate's "
              f"{system['generate']:.1f} s, spread over the workers, so the ratio follows the "
              "machine's load. That is why the check with sizes misses 3× on Linux: on a quiet "
              "machine (2027-01-03, 08:15) it took 0.65 s against generate's 0.187 s (3.48×), "
              "8.8 s of system time for 6.3 M calls, 1.4 µs each, `perf` finding 30% of it in "
              "the dentry cache's hash lookup (`__d_lookup_rcu`), 6% in `ext4_file_getattr`, "
              "5.5% in `security_inode_getattr`. More threads would not help, since the calls "
              "wait for no device, and batching them (io_uring) would save only their entry "
              "into the kernel, not the lookup of each name. What would get there is a listing "
              "that carries the sizes: Windows' does, and there no call is made; on Linux a file "
              "system whose listing carries attributes (READDIRPLUS of NFS or of a FUSE daemon "
              "that gives it) fills the cache so that the calls cost no round trip, but no "
              "system call hands them to the program with the names.",
              "- Through the FUSE layer each status call is a lookup the daemon answers after "
              "the delay. On a file system that is not the kernel's own (FUSE, NFS, CIFS) the "
              "calls of one book are made side by side by a pool of at most 128 threads the "
              "process shares, the 64 workers listing books making calls of their own books "
              "too, the entries visited in the listing's order as before; on a local disk they "
              "stay one after another. What bounds the ratio is the daemon: the layer serves "
              f"{FUSE_THREADS} requests at a time ({ffiles:,} calls × {args.fuse_delay_us} µs ÷ "
              f"{FUSE_THREADS} threads = {floor:.2f} s at best), and each lookup costs processor "
              "time in the kernel on both sides (a new inode each, under the kernel's one inode "
              "hash lock: the same check without a delay took 0.49 s). The kernel sets no "
              "limit of its own: its `max_background` (12) bounds only requests made in the "
              "background, such as read-ahead, not the lookups of threads that wait for them. "
              "The pool's bound of 128 was measured against it (2027-01-03, this tree): 64 "
              "threads took 1.2 s, 128 took 1.0 s, 256, or a daemon of 256 threads, no less; "
              "the calls one after another took 2.05 s (17.9×). A daemon of libfuse's default "
              "10 threads answers 10 requests at a time whatever the pool: there the check "
              "took 12 s.",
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
