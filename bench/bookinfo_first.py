#!/usr/bin/env python3
"""A first "generate --bookinfo" over a large tree, every bookinfo.dat new,
against the least that writing the same files durably can cost. Contenders,
run round-robin from the same tree, every bookinfo.dat deleted and the file
system synced before each run:
  - generate --quiet --bookinfo --output CATALOG ROOT, of this build (and of
    an earlier one with --baseline-cli);
  - the reference: shelvix-bench-durability --files, which writes the same
    files (the paths and bytes the first run made) where they belong, one
    thread per processor, unflushed, and then syncs their file system once;
  - the floor of replacing each file safely: the same, but each written
    beside under a name of its own, one syncfs, renamed into place by one
    thread and by one per processor, one more syncfs.
The reference's and the floors' seconds are their own (from the first write
to the end of the last flush), not reading their listing. Writes the
"A first --bookinfo run" section of docs/benchmarks.md.

Put --work on the file system to measure: on Linux an ext4 of the kernel
with its journal, as the users' disks are."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import benchmarks_md
from run import children_cpu, tool, tree

SECTION = "## A first --bookinfo run"
TARGET_RATIO = 1.5


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--bin", required=True,
                   help="folder of shelvix-cli, shelvix-bench-tree and shelvix-bench-durability")
    p.add_argument("--out", required=True, help="docs/benchmarks.md")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "shelvix-bench"))
    p.add_argument("--books", type=int, default=100000)
    p.add_argument("--pages", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--repeats", type=int, default=5)
    p.add_argument("--baseline-cli", help="an earlier build's shelvix-cli, to run beside")
    p.add_argument("--also", action="append", default=[], metavar="LABEL=CLI",
                   help="another build's shelvix-cli to run beside, under LABEL (repeatable)")
    return p.parse_args()


def book_info_files(root):
    """Every bookinfo.dat under `root`, and the files the floors leave beside
    them when a run fails."""
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.join(folder, n) for n in names
                  if n == "bookinfo.dat" or n == "bookinfo.dat.new"]
    return found


def remove_book_info(root):
    for path in book_info_files(root):
        os.remove(path)
    os.sync()


def snapshot(root):
    files = {}
    for path in book_info_files(root):
        with open(path, "rb") as f:
            files[path] = f.read()
    return files


def write_listing(files, path):
    with open(path, "wb") as f:
        for name, data in sorted(files.items()):
            f.write(name.encode() + b"\n" + str(len(data)).encode() + b"\n" + data)


def run(command):
    """Wall seconds, processor seconds and the output of one run."""
    cpu = children_cpu()
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{done.stdout}{done.stderr}")
    return wall, children_cpu() - cpu, done.stdout


def own_seconds(output):
    """The seconds a durability run prints at the end of its line."""
    return float(output.strip().rsplit(": ", 1)[1].split()[0])


def file_system(path):
    """The file system's type and, for ext4, whether it keeps a journal."""
    kind = subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True,
                          text=True).stdout.strip()
    dev = os.stat(path).st_dev
    block = f"/sys/dev/block/{os.major(dev)}:{os.minor(dev)}"
    try:
        name = os.path.basename(os.path.realpath(block))
        with open(f"/sys/fs/ext4/{name}/journal_task") as f:
            journal = "without a journal" if f.read().strip() == "<none>" else "with its journal"
        return f"ext4 on {name}, {journal}"
    except OSError:
        return kind


def main():
    args = parse()
    os.makedirs(args.work, exist_ok=True)
    # The tree bench/run.py makes of that shape, and caches beside its own.
    root, books, folders, entries = tree(args, "tree", args.books, args.pages)
    catalog = os.path.join(args.work, "bookinfo-first-bkList.dat")
    listing = os.path.join(args.work, "bookinfo-first-listing")
    cli = tool(args, "shelvix-cli")
    durability = tool(args, "shelvix-bench-durability")
    cores = os.cpu_count()

    def generate(program):
        return [program, "generate", "--quiet", "--bookinfo", "--output", catalog, root]

    # One run untimed: it warms the caches and gives the files the others
    # must write.
    remove_book_info(root)
    run(generate(cli))
    expected = snapshot(root)
    if len(expected) != books:
        sys.exit(f"generate wrote {len(expected)} bookinfo.dat for {books} books")
    write_listing(expected, listing)

    reference = "reference: the same files written, one syncfs"
    floor_one = "floor of a safe replace: written beside, syncfs, renamed by 1 thread, syncfs"
    floor_all = (f"floor of a safe replace: written beside, syncfs, renamed by {cores} threads, "
                 "syncfs")
    contenders = [("generate --bookinfo", generate(cli), False)]
    if args.baseline_cli:
        contenders.append(("earlier build: generate --bookinfo", generate(args.baseline_cli),
                           False))
    for also in args.also:
        label, program = also.split("=", 1)
        contenders.append((f"{label}: generate --bookinfo", generate(program), False))
    contenders += [(reference, [durability, "--files", listing], True),
                   (floor_one, [durability, "--files", listing, "--renamed", "1"], True),
                   (floor_all, [durability, "--files", listing, "--renamed", str(cores)], True)]

    walls = {name: [] for name, _, _ in contenders}
    cpus = {name: [] for name, _, _ in contenders}
    loads = []
    for round_ in range(args.repeats):
        for name, command, prints_own in contenders:
            remove_book_info(root)
            wall, cpu, out = run(command)
            walls[name].append(own_seconds(out) if prints_own else wall)
            cpus[name].append(cpu)
            loads.append(os.getloadavg()[0])
            if round_ == 0 and snapshot(root) != expected:
                sys.exit(f"{name} did not leave the files of the first run")
            print(f"{name}: {walls[name][-1]:.3f} s", flush=True)
    remove_book_info(root)
    os.remove(listing)
    os.remove(catalog)

    wall = {name: statistics.median(t) for name, t in walls.items()}
    cpu = {name: statistics.median(t) for name, t in cpus.items()}
    ref = wall[reference]
    rows = [f"| {name} | {wall[name]:.3f} | {min(walls[name]):.3f}–{max(walls[name]):.3f} | "
            f"{cpu[name]:.1f} | {wall[name] / ref:.2f} |" for name, _, _ in contenders]
    ours = wall["generate --bookinfo"]
    ratio = ours / ref
    met = ratio <= TARGET_RATIO
    lines = [
        SECTION,
        "",
        f"Written by `python3 bench/bookinfo_first.py --bin BIN --out docs/benchmarks.md "
        f"--work WORK --repeats {args.repeats}` ({time.strftime('%Y-%m-%d')}, Release build) on "
        f"a shared machine of {cores} cores while other sessions built and tested; the tree in "
        f"{file_system(root)}. A tree from `shelvix-bench-tree ROOT {args.books} {args.pages} "
        f"{args.seed}` ({books} books, {folders} folders, {entries} entries); before each run "
        "every bookinfo.dat is deleted and the file system synced. The contenders ran "
        "round-robin; the reference and the floors write the files the first run of generate "
        "made, byte for byte, and count their own time from the first write to the end of the "
        "last flush. Processor seconds are the whole process's, user and kernel.",
        "",
        f"### {books} new bookinfo.dat (load average median {statistics.median(loads):.1f}, up "
        f"to {max(loads):.1f}; median of {args.repeats})",
        "",
        "| run | wall s | range | processor s | × reference |",
        "|---|---:|---:|---:|---:|",
        *rows,
        "",
        "| target | measured | verdict |",
        "|---|---|---|",
        f"| generate --bookinfo on a fresh {books}-book tree ≤ {TARGET_RATIO}× a reference that "
        f"writes the same files and flushes once | {ratio:.2f}× | "
        f"{'met' if met else '**missed**'} |",
    ]
    if not met:
        one, every = wall[floor_one], wall[floor_all]
        lines += [
            "",
            "Why:",
            "",
            f"- A safe replace costs more than the reference by its nature: with no walk at all "
            f"the floor takes {one:.3f} s ({one / ref:.2f}× the reference) renaming on one thread "
            f"and {every:.3f} s ({every / ref:.2f}×) on {cores}. Each file's folder is changed "
            "twice, by the temporary file and by the rename, and the renames must wait for the "
            "flush that makes the bytes durable: the journal writes every folder twice and the "
            "disk is flushed twice.",
            f"- generate takes {ours / one:.2f}× the floor that renames on one thread, as it "
            "does, in catalog order, so that an error leaves the books before the failing one "
            "updated and those after it old; besides the floor it walks the tree and reads "
            f"{entries} entries.",
        ]
    benchmarks_md.write_part(args.out, SECTION, "\n".join(lines))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
