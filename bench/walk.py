#!/usr/bin/env python3
"""generate against the least work that yields its catalog: the parallel
ordered reference walker shelvix-bench-parallel-walk (bench/parallel_walk.cpp)
at the same thread count as generate's --jobs, for each count, on two trees
of shelvix-bench-tree, in two cases of the catalog:
  - fresh: no catalog at the output before the run;
  - rerun: the output holds the catalog of the tree already, which generate
    compares and leaves alone, as the reference does.
Every contender of a round runs in turn (round-robin), and the medians of
the rounds are taken, so that the machine's other load falls on all alike.
Before timing, the reference's lines are checked to be generate's catalog,
decoded: the same books, pages and order. Beside it, find -iname '0*.pdg'
counted by wc against default generate. Prints the tables and writes them as
the section "The walk against a parallel reference" of docs/benchmarks.md.

  python3 bench/walk.py --bin build-bench/bin --out docs/benchmarks.md
      [--work /dev/shm/shelvix-bench] [--repeats 7]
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

SECTION = "## The walk against a parallel reference"
JOBS = [2, 4, 8, 15, 16, 32, 64]
CASES = ["fresh", "rerun"]
RATIO_TARGET = 1.1
FIND_TARGET = 20
FIND = "find ROOT -iname '0*.pdg' | wc -l"


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--bin", required=True, help="folder of shelvix-cli and the benchmarks")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "shelvix-bench"),
                   help="where the trees are made and kept for the next run")
    p.add_argument("--books", type=int, nargs="+", default=[5000, 100000])
    p.add_argument("--pages", type=int, default=2, help="of each book of the walk's trees")
    p.add_argument("--find-books", type=int, default=5000)
    p.add_argument("--find-pages", type=int, default=200)
    p.add_argument("--jobs", type=int, nargs="+", default=JOBS)
    p.add_argument("--repeats", type=int, default=7)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", help="docs/benchmarks.md (default: print only)")
    p.add_argument("--why", help="a file of what the misses went to, set under them")
    return p.parse_args()


def run(command, env):
    """Wall and processor seconds of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, env=env,
                             shell=isinstance(command, str))
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{command} failed")
    return wall, usage.ru_utime + usage.ru_stime


def remove(path):
    if os.path.exists(path):
        os.remove(path)


class Contender:
    """One command timed in one case, with what makes its case before each run."""

    def __init__(self, key, command, output, catalog):
        self.key, self.command, self.output, self.catalog = key, command, output, catalog

    def prepare(self):
        if self.catalog is None:
            remove(self.output)
        else:
            shutil.copyfile(self.catalog, self.output)


def check_same(generated, reference, root):
    """The reference's lines must be generate's catalog, decoded."""
    with open(generated, "rb") as g, open(reference, "rb") as r:
        if g.read().decode("gbk") != r.read().decode("utf-8"):
            raise SystemExit(f"the reference's lines for {root} are not generate's catalog")


def contenders(args, root, scratch):
    cli, walker = os.path.join(args.bin, "shelvix-cli"), os.path.join(args.bin,
                                                                      "shelvix-bench-parallel-walk")
    name = os.path.basename(root)
    generated = os.path.join(scratch, f"generated-{name}.dat")
    referenced = os.path.join(scratch, f"reference-{name}.txt")
    result = []
    for jobs in args.jobs:
        for case in CASES:
            for who in ["generate", "reference"]:
                output = os.path.join(scratch, f"{who}-{name}-{jobs}-{case}")
                command = ([cli, "generate", "--quiet", "--jobs", str(jobs), "--output", output, root]
                           if who == "generate" else [walker, root, str(jobs), output])
                kept = None if case == "fresh" else (generated if who == "generate" else referenced)
                result.append(Contender((jobs, case, who), command, output, kept))
    return result, generated, referenced


def measure(args, root, env, scratch):
    """Median wall and processor seconds of each contender, and the loads."""
    everyone, generated, referenced = contenders(args, root, scratch)
    run([os.path.join(args.bin, "shelvix-cli"), "generate", "--quiet", "--output", generated,
         root], env)
    run([os.path.join(args.bin, "shelvix-bench-parallel-walk"), root, "8", referenced], env)
    check_same(generated, referenced, root)
    walls, cpus, loads = {}, {}, []
    for _ in range(args.repeats):
        for c in everyone:
            c.prepare()
            wall, cpu = run(c.command, env)
            walls.setdefault(c.key, []).append(wall)
            cpus.setdefault(c.key, []).append(cpu)
        loads.append(os.getloadavg()[0])
    return ({k: statistics.median(v) for k, v in walls.items()},
            {k: min(v) for k, v in walls.items()},
            {k: statistics.median(v) for k, v in cpus.items()}, loads)


def measure_find(args, env, scratch):
    root, books, folders, files = tree(args, "walk", args.find_books, args.find_pages)
    output = os.path.join(scratch, "find.dat")
    generate = [os.path.join(args.bin, "shelvix-cli"), "generate", "--quiet", "--output", output,
                root]
    find = f"find '{root}' -iname '0*.pdg' | wc -l"
    walls = {"generate": [], "find": []}
    cpus = {"generate": [], "find": []}
    for _ in range(args.repeats):
        for name, command in [("generate", generate), ("find", find)]:
            remove(output)
            wall, cpu = run(command, env)
            walls[name].append(wall)
            cpus[name].append(cpu)
    return ((books, folders, files), {k: statistics.median(v) for k, v in walls.items()},
            {k: min(v) for k, v in walls.items()},
            {k: statistics.median(v) for k, v in cpus.items()}, os.getloadavg()[0])


def file_system(path):
    kind = subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True, text=True)
    return kind.stdout.strip() or "unknown"


def verdict(ok):
    return "met" if ok else "**missed**"


def main():
    args = parse()
    os.makedirs(args.work, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="scratch-", dir=args.work)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "data"))
    targets, tables, misses = [], [], []
    try:
        for books in args.books:
            root, found, folders, files = tree(args, "walk", books, args.pages)
            medians, best, cpus, loads = measure(args, root, env, scratch)
            rows = []
            for jobs in args.jobs:
                cells = []
                for case in CASES:
                    g, r = medians[(jobs, case, "generate")], medians[(jobs, case, "reference")]
                    ratio, quiet = g / r, best[(jobs, case, "generate")] / best[(jobs, case,
                                                                                "reference")]
                    cg, cr = cpus[(jobs, case, "generate")], cpus[(jobs, case, "reference")]
                    cells += [f"{g * 1000:.1f}", f"{r * 1000:.1f}", f"{ratio:.2f}",
                              f"{quiet:.2f}", f"{cg * 1000:.0f} / {cr * 1000:.0f}"]
                    targets.append((f"generate ÷ reference ≤ {RATIO_TARGET}, {found} books, "
                                    f"--jobs {jobs}, {case}", f"{ratio:.2f}",
                                    ratio <= RATIO_TARGET))
                    if ratio > RATIO_TARGET:
                        misses.append(
                            f"{found} books, --jobs {jobs}, {case}: generate {g * 1000:.1f} ms "
                            f"against {r * 1000:.1f} ms (fastest runs {quiet:.2f}×); processor "
                            f"time {cg * 1000:.0f} ms against {cr * 1000:.0f} ms")
                rows.append(f"| {jobs} | " + " | ".join(cells) + " |")
            head = " | ".join(f"{c} generate ms | {c} reference ms | {c} ÷ | {c} ÷ fastest | "
                              f"{c} processor ms (g / r)" for c in CASES)
            tables += [f"### {found} books, {folders} folders, {files} files, {args.pages} "
                       f"pages a book (load average {min(loads):.1f}–{max(loads):.1f})", "",
                       f"| --jobs | {head} |", "|" + "---|" * (1 + 5 * len(CASES)), *rows, ""]
        (books, folders, files), walls, fastest, cpus, load = measure_find(args, env, scratch)
        ratio = walls["find"] / walls["generate"]
        quiet = fastest["find"] / fastest["generate"]
        targets.append((f"find ÷ default generate ≥ {FIND_TARGET}, {books} books",
                        f"{ratio:.1f} (fastest runs {quiet:.1f})", ratio >= FIND_TARGET))
        if ratio < FIND_TARGET:
            misses.append(f"find: {walls['find']:.3f} s (processor {cpus['find']:.3f} s) against "
                          f"default generate {walls['generate']:.3f} s (processor "
                          f"{cpus['generate']:.3f} s); the fastest runs {fastest['find']:.3f} s "
                          f"and {fastest['generate']:.3f} s")
        tables += [f"### {FIND} against default generate: {books} books, {folders} folders, "
                   f"{files} files (load average {load:.1f})", "",
                   "| contender | median s | fastest s | processor s |", "|---|---|---|---|",
                   f"| {FIND.replace('|', chr(92) + '|')} | {walls['find']:.3f} | "
                   f"{fastest['find']:.3f} | {cpus['find']:.3f} |",
                   f"| generate (default --jobs) | {walls['generate']:.3f} | "
                   f"{fastest['generate']:.3f} | {cpus['generate']:.3f} |", ""]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    lines = [SECTION, "",
             f"Written by `bench/walk.py` ({time.strftime('%Y-%m-%d %H:%M')}, "
             f"{os.cpu_count()} cores) on {file_system(args.work)}, warm cache; medians of "
             f"{args.repeats} rounds, every contender of a round in turn. The reference is "
             "`shelvix-bench-parallel-walk ROOT J OUT` at generate's `--jobs J`; \"÷ fastest\" "
             "is the ratio of the fastest runs, which the machine's other load disturbs least.",
             "", "### Targets", "", "| target | measured | verdict |", "|---|---|---|"]
    lines += [f"| {name} | {figure} | {verdict(ok)} |" for name, figure, ok in targets]
    lines += [""] + (["Missed:", ""] + [f"- {m}" for m in misses] + [""] if misses else [])
    if args.why:
        with open(args.why) as f:
            lines += [f.read().strip("\n"), ""]
    lines += tables
    text = "\n".join(lines).rstrip("\n")
    print(text)
    if args.out:
        benchmarks_md.write_part(args.out, SECTION, text)


if __name__ == "__main__":
    main()
