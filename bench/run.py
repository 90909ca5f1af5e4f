"""Measures Shelvix's scan against find, fd and a raw walk, through a FUSE
layer that delays each operation, and the grid and registration of a large
catalog; prints the tables and writes them as Markdown."""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import benchmarks_md

FIND = "find -iname '0*.pdg', counted by wc"


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "shelvix-bench"))
    p.add_argument("--books", type=int, default=4000)
    p.add_argument("--pages", type=int, default=200)
    p.add_argument("--big", action="store_true", help="20,000 books of 300 pages")
    p.add_argument("--repeats", type=int, default=5)
    p.add_argument("--fuse-books", type=int, default=1000)
    p.add_argument("--fuse-delay-us", type=int, default=1000)
    p.add_argument("--memory-books", type=int, default=100000)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--rescan-books", type=int, default=20000)
    p.add_argument("--only", choices=["rescan"],
                   help="run one part and put its figures into the existing report")
    p.add_argument("--bookinfo-books", type=int, default=5000)
    p.add_argument("--bookinfo-pages", type=int, default=300)
    p.add_argument("--baseline-cli", help="an earlier build's shelvix-cli, to compare "
                   "its generate --bookinfo with")
    a = p.parse_args()
    if a.big:
        a.books, a.pages = 20000, 300
    return a


def tool(args, name):
    return os.path.join(args.bin, name)


def tree(args, name, books, pages, *options):
    """A generated collection, made once per shape, seed and options of
    shelvix-bench-tree (such as --sound): its root, books, folders and files."""
    root = os.path.join(args.work, f"{name}-{books}x{pages}-s{args.seed}")
    marker = root + ".done"
    if not os.path.exists(marker) or not os.path.isdir(root):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(args.work, exist_ok=True)
        print(f"generating {books} books x {pages} pages in {root} ...", flush=True)
        out = subprocess.run([tool(args, "shelvix-bench-tree"), root, str(books), str(pages),
                              str(args.seed), *options],
                             check=True, capture_output=True, text=True).stdout
        with open(marker, "w") as f:
            f.write(out)
    with open(marker) as f:
        books_found, folders, files = map(int, f.read().split())
    return root, books_found, folders, files


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command, before=None):
    """Wall seconds, processor seconds (user and kernel) and the output."""
    if before:
        before()
    cpu = children_cpu()
    start = time.perf_counter()
    out = subprocess.run(command, check=True, capture_output=True, text=True,
                         shell=isinstance(command, str)).stdout
    return time.perf_counter() - start, children_cpu() - cpu, out


class Measured:
    """Medians of the contenders' wall and processor times, and the load the
    rest of the machine put on it meanwhile."""

    def __init__(self, contenders, repeats, before=None, after=None):
        walls = {name: [] for name, _ in contenders}
        cpus = {name: [] for name, _ in contenders}
        self.outputs, self.after = {}, {}
        loads = []
        # Round-robin, so that all see the same machine.
        for _ in range(repeats):
            for name, command in contenders:
                wall, cpu, out = timed(command, before)
                walls[name].append(wall)
                cpus[name].append(cpu)
                self.outputs[name] = out
                if after:
                    self.after.setdefault(name, []).append(after())
                loads.append(os.getloadavg()[0])
        self.wall = {name: statistics.median(t) for name, t in walls.items()}
        self.cpu = {name: statistics.median(t) for name, t in cpus.items()}
        self.load = statistics.median(loads)


class Fuse:
    """The delay layer over `source`, mounted afresh for each run so that no
    entry is cached."""

    def __init__(self, args, source, cpus=None):
        self.args, self.source, self.cpus = args, source, cpus
        self.mountpoint = os.path.join(args.work, "mnt")
        os.makedirs(self.mountpoint, exist_ok=True)
        self.process = None

    def mount(self):
        self.unmount()
        command = [tool(self.args, "shelvix-bench-fuse"), self.source, self.mountpoint,
                   str(self.args.fuse_delay_us), "128"]
        if self.cpus:
            command = ["taskset", "-c", self.cpus] + command
        self.process = subprocess.Popen(command)
        for _ in range(200):
            if os.path.ismount(self.mountpoint):
                return
            time.sleep(0.02)
        raise RuntimeError("the FUSE layer did not mount")

    def usage(self):
        """The daemon's threads now, as many as requests it served at once,
        and the processor seconds it used since it was mounted."""
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime and stime
        return (len(os.listdir(f"/proc/{self.process.pid}/task")),
                ticks / os.sysconf("SC_CLK_TCK"))

    def unmount(self):
        if self.process:
            subprocess.run(["fusermount3", "-u", self.mountpoint], check=False)
            self.process.wait()
            self.process = None


def pinned(cpus, command):
    return ["taskset", "-c", cpus] + command if cpus else command


def table(title, header, rows):
    lines = [f"### {title}", "", "| " + " | ".join(header) + " |",
             "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines) + "\n"


def verdict(ok):
    return "met" if ok else "**missed**"


class Part:
    """What one measurement adds to the report: its rows of the targets
    table, why a target was missed, with the figures, and its sections."""

    def __init__(self):
        self.targets, self.misses, self.sections = [], [], []

    def target(self, name, measured, ok, miss=None):
        """A target and its verdict; `miss()` tells why when it was missed."""
        self.targets.append((name, measured, verdict(ok)))
        if not ok and miss:
            self.misses.append(miss())


class Machine:
    """The cores and the scan's default jobs, read from the scan itself."""

    def __init__(self, args):
        self.cores = os.cpu_count()
        self.jobs = int(subprocess.run([tool(args, "shelvix-bench-scan"), "--default-jobs"],
                                       check=True, capture_output=True, text=True).stdout)


RESCAN_TARGET = "rescan keeping edits and reading bookinfo.dat ≤ 1.5× the same generate"
RESCAN_SECTION = "### Rescan of "
PLAIN, KEEPING = "generate", "generate --keep-edits --bookinfo-fields"
FRESH = "generate, no catalog to replace (so no backup)"
BACKUP_TARGET = "the backup of the replaced catalog adds ≤ 10% to generate"


def catalogued_before(args, root):
    """The catalog a rescan replaces, made once per tree: every book has the
    bookinfo.dat an earlier --bookinfo run wrote, a third of them with an
    author and SS number, and a fifth of the records were edited."""
    previous = root + ".bkList.dat"
    if os.path.exists(previous):
        return previous
    print(f"cataloguing {root} for the rescan ...", flush=True)
    made = previous + ".new"
    subprocess.run([tool(args, "shelvix-cli"), "generate", "--quiet", "--bookinfo", "--output",
                    made, root], check=True, capture_output=True)
    with open(made, encoding="gbk") as f:
        records = f.read().splitlines()
    for k, record in enumerate(records):
        fields = record.split("|")
        if k % 3 == 0:
            folder = fields[1][2:].replace("\\", "/")  # Z:\... as Wine shows it
            with open(os.path.join(folder, "bookinfo.dat"), "w", encoding="gbk", newline="\r\n") as f:
                f.write(f"[General Information]\n书名={fields[0]}\n作者=Author {k}\n"
                        f"页数={fields[2]}\nSS号={10000000 + k}\n")
        if k % 5 == 0:
            fields[3:6] = [f"Editor {k}", str(20000000 + k), "2001"]
            records[k] = "|".join(fields)
    with open(made, "w", encoding="gbk", newline="\r\n") as f:
        f.write("".join(record + "\n" for record in records))
    os.replace(made, previous)
    return previous


def rescan(args, machine):
    """The same generate of a large collection with and without carrying over
    the replaced catalog's edits and the books' bookinfo.dat fields."""
    cores = machine.cores
    root, books, folders, files = tree(args, "rescan", args.rescan_books, args.pages)
    previous = catalogued_before(args, root)
    out = os.path.join(args.work, "rescan-bkList.dat")
    cli = tool(args, "shelvix-cli")
    contenders = [
        (PLAIN, [cli, "generate", "--quiet", "--output", out, root]),
        (KEEPING, [cli, "generate", "--quiet", "--keep-edits", "--bookinfo-fields", "--output", out,
                   root]),
        # The same catalog written where none stands: what the backup of the
        # one being replaced costs is the difference.
        (FRESH, f"rm -f '{out}' && '{cli}' generate --quiet --output '{out}' '{root}'"),
    ]
    replace = lambda: shutil.copyfile(previous, out)
    Measured(contenders, 1, replace)  # warms the cache
    runs = Measured(contenders, args.repeats, replace)
    summary = runs.outputs[KEEPING].splitlines()[-1]
    # Kept with their edits: the fifth of the records catalogued_before edited.
    edited = (books + 4) // 5
    if not summary.startswith(f"{books} books, ") or f" 0 new, {edited} kept" not in summary:
        sys.exit(f"the rescan told: {summary}")
    plain, keeping = runs.wall[PLAIN], runs.wall[KEEPING]
    rows = [(name, f"{runs.wall[name]:.3f}", f"{runs.cpu[name]:.3f}", f"{runs.wall[name] / plain:.2f}×")
            for name, _ in contenders]
    part = Part()
    part.sections.append(table(
        f"Rescan of {books} books, {folders} folders, {files} files, the catalog "
        f"replaced and every bookinfo.dat read ({cores} cores)",
        ["contender", "median s", "processor s", "÷ generate"], rows))
    part.target(
        f"{RESCAN_TARGET} ({cores} cores)", f"{keeping / plain:.2f}×", keeping <= 1.5 * plain,
        lambda: f"The rescan keeping edits took {keeping:.3f} s against {plain:.3f} s for the plain "
        f"generate, where 1.5× is {1.5 * plain:.3f} s; it used {runs.cpu[KEEPING]:.3f} s of "
        f"processor time against {runs.cpu[PLAIN]:.3f} s: beyond the walk it reads the "
        f"replaced catalog and one bookinfo.dat per book. Meanwhile the machine's load "
        f"average stood at {runs.load:.1f}.")
    fresh = runs.wall[FRESH]
    part.target(
        f"{BACKUP_TARGET} ({books} books)", f"{plain / fresh:.2f}×", plain <= 1.1 * fresh,
        lambda: f"Replacing the catalog took {plain:.3f} s against {fresh:.3f} s writing it where "
        f"none stood, where 1.1× is {1.1 * fresh:.3f} s: the replace reads the old catalog, "
        f"copies it into the backup folder and flushes the copy; the machine's load average "
        f"stood at {runs.load:.1f}.")
    return part


def merged(path, part):
    """The report at `path` with these figures of the rescan in place of the
    ones it had."""
    targets, misses, sections = part.targets, part.misses, part.sections
    lines = benchmarks_md.read_part(path, benchmarks_md.HEAD).split("\n")
    # The old section, up to the next one.
    if any(line.startswith(RESCAN_SECTION) for line in lines):
        start = next(i for i, line in enumerate(lines) if line.startswith(RESCAN_SECTION))
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("#")),
                   len(lines))
        del lines[start:end]
    lines = [line for line in lines if not line.startswith(f"| {RESCAN_TARGET}")
             and not line.startswith(f"| {BACKUP_TARGET}")
             and not line.startswith("- The rescan keeping edits")
             and not line.startswith("- Replacing the catalog took")]
    # The targets table ends at the first blank line after its heading.
    at = lines.index("### Targets") + 2
    while lines[at]:
        at += 1
    lines[at:at] = ["| " + " | ".join(row) + " |" for row in targets]
    at += len(targets) + 1
    why = "Why targets were missed:"
    if why in lines:
        at = lines.index(why) + 2
        while at < len(lines) and lines[at].startswith("- "):
            at += 1
        if at == lines.index(why) + 2 and not misses:
            del lines[at - 2:at + 1]  # no miss is left to explain
            at -= 2
    elif misses:
        lines[at:at] = [why, "", ""]
        at += 2
    lines[at:at] = [f"- {m}" for m in misses]
    # The rescan is the last of this script's sections.
    while lines and not lines[-1]:
        lines.pop()
    return "\n".join(lines) + "\n\n" + "\n".join(sections)


def local_disk(args, machine):
    """The scan of a collection on the local disk, warm cache, against the
    floor of a raw walk, find and fd."""
    cores, jobs = machine.cores, machine.jobs
    root, books, folders, files = tree(args, "local", args.books, args.pages)
    scan = tool(args, "shelvix-bench-scan")
    floor_name, sequential_name = "raw getdents64 walk (floor)", "Shelvix scan, --jobs 1"
    default_name = f"Shelvix scan, default --jobs {jobs}"
    contenders = [
        (floor_name, [tool(args, "shelvix-bench-floor"), root]),
        (sequential_name, [scan, root, "1"]),
        (f"Shelvix scan, --jobs {cores} (cores)", [scan, root, str(cores)]),
        (default_name, [scan, root, str(jobs)]),
        (FIND, f"find '{root}' -iname '0*.pdg' | wc -l"),
        ("fdfind -u -g -i '0*.pdg', counted by wc", f"fdfind -u -g -i '0*.pdg' '{root}' | wc -l"),
        ("fdfind -j 1 (one thread)", f"fdfind -j 1 -u -g -i '0*.pdg' '{root}' | wc -l"),
    ]
    Measured(contenders, 1)  # warms the cache
    local = Measured(contenders, args.repeats)
    medians, outputs = local.wall, local.outputs
    for name in (default_name, sequential_name):
        if int(outputs[name].split()[0]) != books:
            sys.exit(f"{name} found {outputs[name].split()[0]} books, the tree has {books}")
    floor = medians[floor_name]
    find = medians[FIND]
    rows = [(name, f"{t:.3f}", f"{t / floor:.2f}×", f"{find / t:.1f}×") for name, t in medians.items()]
    part = Part()
    part.sections.append(table(f"Local disk, warm cache: {books} books, {folders} folders, {files} files",
                               ["contender", "median s", "÷ floor", "find ÷ it"], rows))
    sequential = medians[sequential_name]
    default = medians[default_name]
    part.target(
        "sequential scan ≤ 1.2× the floor", f"{sequential / floor:.2f}×", sequential <= 1.2 * floor,
        lambda: f"The sequential scan took {sequential:.3f} s against the floor's {floor:.3f} s; it "
        f"used {local.cpu[sequential_name]:.3f} s of processor time, the floor "
        f"{local.cpu[floor_name]:.3f} s. Beyond the floor's work it finds "
        "each folder's identity (one fstat), sorts the subfolders of the folders it enters and "
        "writes a record per book.")
    cpu = local.cpu[default_name]
    part.target(
        f"default jobs ≥ 20× faster than find ({cores} cores)", f"{find / default:.1f}×",
        find >= 20 * default,
        lambda: f"With the default jobs the scan took {default:.3f} s, where 20× faster than find "
        f"({find:.3f} s) is {find / 20:.3f} s. It used {cpu:.3f} s of processor time, mostly in "
        f"the kernel's directory reads (the one-thread floor alone used "
        f"{local.cpu[floor_name]:.3f} s), so {cores} cores cannot finish it "
        f"in less than {cpu / cores:.3f} s even when they are free; meanwhile the machine's "
        f"load average stood at {local.load:.1f} from other work. find itself used "
        f"{local.cpu[FIND]:.3f} s.")
    return part


def share(args, machine):
    """The scan through the FUSE layer, where every lookup, open and listing
    waits as on a network share: on all cores and on two."""
    cores, jobs = machine.cores, machine.jobs
    scan = tool(args, "shelvix-bench-scan")
    froot, fbooks, ffolders, ffiles = tree(args, "share", args.fuse_books, 100)
    part = Part()
    for cpus, label in ((None, f"{cores} cores"), ("0,1", "2 cores")):
        fuse = Fuse(args, froot, cpus)
        mnt = fuse.mountpoint
        name = f"Shelvix scan, default --jobs {jobs}"
        contenders = [
            ("Shelvix scan, --jobs 1", pinned(cpus, [scan, mnt, "1"])),
            (name, pinned(cpus, [scan, mnt, str(jobs)])),
        ]
        if cpus is None:
            contenders += [("raw getdents64 walk", [tool(args, "shelvix-bench-floor"), mnt]),
                           (FIND, f"find '{mnt}' -iname '0*.pdg' | wc -l"),
                           ("fdfind -u -g -i '0*.pdg', counted by wc", f"fdfind -u -g -i '0*.pdg' '{mnt}' | wc -l")]
        try:
            shared = Measured(contenders, max(3, args.repeats // 2), fuse.mount, fuse.usage)
        finally:
            fuse.unmount()
        medians = shared.wall
        seq = medians["Shelvix scan, --jobs 1"]
        rows = [(n, f"{t:.3f}", f"{seq / t:.1f}×") for n, t in medians.items()]
        part.sections.append(table(
            f"FUSE layer, {args.fuse_delay_us} µs per operation, {label}: {fbooks} books, "
            f"{ffolders} folders, {ffiles} files, mounted afresh for each run",
            ["contender", "median s", "sequential ÷ it"], rows))
        par = medians[name]

        def why():
            threads = statistics.median(t for t, _ in shared.after[name])
            daemon = statistics.median(c for _, c in shared.after[name])
            used = daemon + shared.cpu[name]
            ncpus = len(cpus.split(",")) if cpus else cores
            return (
                f"Through the FUSE layer on {label} the default jobs took {par:.3f} s against "
                f"{seq:.3f} s one by one, where 25× is {seq / 25:.3f} s. The layer's daemon, on "
                f"the same cores, had {threads:.0f} threads after the run (as many as requests it "
                f"served at once) and used {daemon:.3f} s of processor time, the scan "
                f"{shared.cpu[name]:.3f} s: {ncpus} cores need at least {used / ncpus:.3f} s for "
                f"both, whatever the delay; the machine's load average stood at {shared.load:.1f}.")

        part.target(f"through the FUSE layer ≥ 25× faster than sequential ({label})",
                    f"{seq / par:.1f}×", seq >= 25 * par, why)
    return part


def memory(args, machine):
    """The scan's peak memory: what the walk keeps grows with the books, not
    the pages."""
    jobs = machine.jobs
    scan = tool(args, "shelvix-bench-scan")
    mroot, mbooks, _, _ = tree(args, "memory", args.memory_books, 2)
    root, books, _, _ = tree(args, "local", args.books, args.pages)
    rows = []
    for run_jobs in (1, jobs):
        _, _, out = timed([scan, mroot, str(run_jobs)])
        rows.append((f"--jobs {run_jobs}", mbooks, f"{int(out.split()[2]) / 1024:.0f} MiB"))
    _, _, out = timed([scan, root, str(jobs)])
    rows.append((f"--jobs {jobs}, the local tree above", books, f"{int(out.split()[2]) / 1024:.0f} MiB"))
    part = Part()
    part.sections.append(table("Peak resident memory of the scan", ["run", "books", "peak"], rows))
    part.targets.append((f"memory for {mbooks} books", rows[1][2], "stated"))
    return part


def book_information(args, machine):
    """Book information: a rescan of books whose files are right, and a run
    that creates every file, each flushed before its rename."""
    cores = machine.cores
    broot, bbooks, _, _ = tree(args, "bookinfo", args.bookinfo_books, args.bookinfo_pages)
    cli = tool(args, "shelvix-cli")
    catalog = os.path.join(args.work, "bookinfo-bkList.dat")

    def generate(program, *options):
        return [program, "generate", "--quiet", "--output", catalog, *options, broot]

    def remove_book_info():
        subprocess.run(f"find '{broot}' -name bookinfo.dat -delete && sync", shell=True, check=True)

    subprocess.run(generate(cli, "--bookinfo"), check=True, capture_output=True)
    unchanged = Measured([("generate", generate(cli)),
                          ("generate --bookinfo, every file right", generate(cli, "--bookinfo"))],
                         args.repeats)
    created_runs = [("generate --bookinfo, every file new", generate(cli, "--bookinfo"))]
    if args.baseline_cli:
        created_runs.append(("earlier build: generate --bookinfo, every file new",
                             generate(args.baseline_cli, "--bookinfo")))
    created = Measured(created_runs, max(3, args.repeats // 2), remove_book_info)
    subprocess.run(generate(cli, "--bookinfo"), check=True, capture_output=True)
    _, _, out = timed([tool(args, "shelvix-bench-durability"), os.path.join(args.work, "durability"),
                       str(bbooks)])
    durability = [line.rsplit(": ", 1) for line in out.strip().splitlines()]
    rows = [(name, f"{t:.3f}") for name, t in {**unchanged.wall, **created.wall}.items()]
    rows += [(f"durability bench: {name}", f"{float(t.split()[0]):.3f}") for name, t in durability]
    part = Part()
    part.sections.append(table(f"Book information, {bbooks} books of about {args.bookinfo_pages} "
                               f"pages, {cores} cores (the durability bench writes as many files)",
                               ["run", "median s"], rows))
    plain = unchanged.wall["generate"]
    right = unchanged.wall["generate --bookinfo, every file right"]
    part.target(
        "generate --bookinfo over right files ≤ 1.5× generate", f"{right / plain:.2f}×",
        right <= 1.5 * plain,
        lambda: f"Over right book information generate --bookinfo took {right:.3f} s against "
        f"{plain:.3f} s without it: it reads each of the {bbooks} files to compare it, using "
        f"{unchanged.cpu['generate --bookinfo, every file right']:.3f} s of processor time "
        f"against {unchanged.cpu['generate']:.3f} s; the load average stood at {unchanged.load:.1f}.")
    new = created.wall["generate --bookinfo, every file new"]
    if args.baseline_cli:
        earlier = created.wall["earlier build: generate --bookinfo, every file new"]
        part.target(
            "generate --bookinfo creating every file ≤ 2× the earlier build's",
            f"{new / earlier:.2f}×", new <= 2 * earlier,
            lambda: f"Creating {bbooks} book information files took {new:.3f} s against the earlier "
            f"build's {earlier:.3f} s, which renamed them unflushed and flushed the machine "
            "once: each file is now flushed before its rename, and every flush waits for the "
            f"disk; flushing each on its own took {durability[1][1]} in the durability bench.")
    part.targets.append((f"generate --bookinfo creating {bbooks} files; beside it, a flush per file "
                         "one by one (durability bench)", f"{new:.3f} s; {durability[1][1]}", "stated"))
    return part


def grid(args, machine):
    """The grid and the registration of a large catalog."""
    _, _, out = timed([tool(args, "shelvix-bench-grid"), "100000", str(args.repeats)])
    load, save, register = map(float, out.split())
    part = Part()
    part.sections.append(table("A catalog of 100,000 records (median ms)",
                               ["open in the grid", "save from the grid", "register with the reader"],
                               [(f"{load:.0f}", f"{save:.0f}", f"{register:.0f}")]))
    part.target("100,000 records open in the grid < 0.3 s", f"{load / 1000:.3f} s", load < 300)
    part.target("100,000 records save < 0.2 s", f"{save / 1000:.3f} s", save < 200)
    return part


MEASUREMENTS = (local_disk, share, memory, book_information, grid, rescan)


def report(args, machine, parts):
    targets = [row for part in parts for row in part.targets]
    misses = [miss for part in parts for miss in part.misses]
    text = ["# Benchmarks", "",
            f"Written by `bench/run.sh` on a machine with {machine.cores} cores "
            f"({time.strftime('%Y-%m-%d')}); medians of {args.repeats} runs, contenders run "
            "round-robin in one session. Collections from `shelvix-bench-tree` with seed "
            f"{args.seed}.", "",
            table("Targets", ["target", "measured", "verdict"], targets)]
    if misses:
        text += ["Why targets were missed:", ""] + [f"- {m}" for m in misses] + [""]
    text += [section for part in parts for section in part.sections]
    return "\n".join(text)


def main():
    args = parse()
    os.makedirs(args.work, exist_ok=True)
    # The backups of the catalogs the runs replace stay with the work, out
    # of the user's own data folder.
    os.environ["XDG_DATA_HOME"] = os.path.join(args.work, "data")
    machine = Machine(args)
    if args.only == "rescan":
        text = merged(args.out, rescan(args, machine))
        print(text)
        benchmarks_md.write_part(args.out, benchmarks_md.HEAD, text)
        return
    text = report(args, machine, [measure(args, machine) for measure in MEASUREMENTS])
    print(text)
    benchmarks_md.write_part(args.out, benchmarks_md.HEAD, text)


if __name__ == "__main__":
    main()
