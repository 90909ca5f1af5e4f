#!/usr/bin/env python3
"""The serial tail of the Start command: what "generate" does on one thread
after the walk (the catalog it replaces read and compared, the shrink check,
the catalog encoded and written, its backup). It is measured as the median
wall time of "generate --output" less that of the walk alone
(shelvix-bench-scan, which keeps the catalog in memory) over the same tree
and jobs, for three cases of the catalog replaced:
  - fresh: none there;
  - unchanged: the rerun finds the books as the catalog has them;
  - changed: the catalog has one book more, so that it is compared,
    checked for a shrink, backed up and replaced in each run.
With --before, a second build (an earlier commit) runs round-robin with
this one, each contender of both in turn. Prints the table and writes it as
the "Start command's serial tail" section of docs/benchmarks.md."""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import benchmarks_md

SECTION = "## The Start command's serial tail"
CASES = ["fresh", "unchanged", "changed"]


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--bin", required=True, help="folder of shelvix-cli and the benchmarks")
    p.add_argument("--before", help="the same folder of an earlier build")
    p.add_argument("--name", default="this", help="what the table calls the build of --bin")
    p.add_argument("--before-name", default="before", help="... and the one of --before")
    p.add_argument("--out", help="docs/benchmarks.md (default: print only)")
    p.add_argument("--books", type=int, nargs="+", default=[5000, 100000])
    p.add_argument("--jobs", type=int, default=64)
    p.add_argument("--repeats", type=int, default=7)
    return p.parse_args()


def run(command, env=None):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)


def timed(command, env=None):
    start = time.perf_counter()
    run(command, env)
    return time.perf_counter() - start


class Build:
    def __init__(self, name, folder, work):
        self.name = name
        self.folder = folder
        self.env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data-" + name))

    def tool(self, name):
        return os.path.join(self.folder, name)


def contenders(build, root, catalog, jobs):
    """(name, prepare, command) for each thing timed with this build."""
    scanned = catalog + ".scanned"
    more = catalog + ".more"
    generate = [build.tool("shelvix-cli"), "generate", "--quiet", "--jobs", str(jobs),
                "--allow-shrink", "--output", catalog, root]

    def fresh():
        if os.path.exists(catalog):
            os.remove(catalog)

    def unchanged():
        shutil.copyfile(scanned, catalog)

    def changed():
        shutil.copyfile(more, catalog)

    return [("walk", lambda: None, [build.tool("shelvix-bench-scan"), root, str(jobs)]),
            ("fresh", fresh, generate), ("unchanged", unchanged, generate),
            ("changed", changed, generate)]


def measure(args, builds, books, work):
    root = os.path.join(work, f"tree-{books}")
    if not os.path.isdir(root):
        run([builds[0].tool("shelvix-bench-tree"), root, str(books), "2", "1"])
    walls = {}
    per_build = {}
    for build in builds:
        catalog = os.path.join(work, f"{build.name}-{books}.dat")
        run([build.tool("shelvix-cli"), "generate", "--quiet", "--output", catalog, root],
            build.env)
        shutil.copyfile(catalog, catalog + ".scanned")
        with open(catalog, "rb") as source, open(catalog + ".more", "wb") as more:
            more.write(source.read() + "Gone|Z:\\gone\\Gone|2||0||\r\n".encode())
        per_build[build.name] = contenders(build, root, catalog, args.jobs)
    loads = []
    for _ in range(args.repeats):
        for build in builds:
            for name, prepare, command in per_build[build.name]:
                prepare()
                walls.setdefault((build.name, name), []).append(timed(command, build.env))
        loads.append(os.getloadavg()[0])
    medians = {key: statistics.median(times) for key, times in walls.items()}
    best = {key: min(times) for key, times in walls.items()}
    return medians, best, statistics.median(loads)


def main():
    args = parse()
    work = tempfile.mkdtemp(prefix="shelvix-start-tail-")
    builds = [Build(args.name, args.bin, work)]
    if args.before:
        builds.append(Build(args.before_name, args.before, work))
    lines = [SECTION, "",
             f"Written by `bench/start_tail.py`; --jobs {args.jobs}, medians of "
             f"{args.repeats} runs, the builds round-robin. Trees from `shelvix-bench-tree` "
             "with 2 pages a book, seed 1; the tail is generate's wall time less the walk's, "
             "of the medians / of the fastest runs (which the machine's other load "
             "disturbs least).",
             ""]
    header = "| books | build | walk ms | " + " | ".join(f"tail {c} ms" for c in CASES) + " |"
    lines += [header, "|" + "---|" * (3 + len(CASES))]
    loads = []
    try:
        for books in args.books:
            medians, best, load = measure(args, builds, books, work)
            loads.append(load)
            for build in builds:
                def figures(times, case):
                    return (times[(build.name, case)] - times[(build.name, "walk")]) * 1000
                walk = medians[(build.name, "walk")]
                lines.append(f"| {books} | {build.name} | {walk * 1000:.0f} | " + " | ".join(
                    f"{figures(medians, c):.0f} / {figures(best, c):.0f}" for c in CASES) + " |")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    lines += ["", "The machine's load average stood at " +
              ", ".join(f"{load:.1f}" for load in loads) + " (one figure per tree)."]
    text = "\n".join(lines)
    print(text)
    if args.out:
        benchmarks_md.write_part(args.out, SECTION, text)


if __name__ == "__main__":
    main()
