#!/usr/bin/env python3
"""The CSV round trip of a large catalog through shelvix-cli: export of the
catalog, and import of a spreadsheet's file that changes the author of every
tenth record. Each run is a process of its own, so that its peak resident
memory is its own; runs of the contenders alternate. Prints the section
"CSV export and import" and writes it into docs/benchmarks.md, in place of
an earlier one (the other sections are other scripts')."""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import benchmarks_md

SECTION = "## CSV export and import"


def parse():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True, help="the shelvix-cli measured")
    parser.add_argument("--baseline-cli", help="an earlier build's shelvix-cli, run alternately")
    parser.add_argument("--baseline-name", default="earlier build",
                        help="what the table calls it, such as the commit it was built from")
    parser.add_argument("--records", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--out", required=True)
    return parser.parse_args()


def record(i):
    """A record as the scan writes it, half "Book N", half "书名N", in no
    order, in 50 folders."""
    n = (i * 7919) % 1000003
    name = ("书名" if i % 2 else "Book ") + str(n)
    return f"{name}|Z:\\books\\中国历史{i % 50}\\{name}|{100 + n % 400}||0||"


def write_files(work, count):
    catalog = os.path.join(work, "bkList.dat")
    with open(catalog, "wb") as f:
        f.write("".join(record(i) + "\r\n" for i in range(count)).encode("gbk"))
    # The export's rows, every tenth with an author, as a spreadsheet gives
    # them back; no field needs quotes.
    rows = ["书名,地址,页数,作者,SS号,日期"]
    for i in range(count):
        fields = record(i).split("|")[:6]
        if i % 10 == 0:
            fields[3] = f"作者{i}"
        rows.append(",".join(fields))
    edited = os.path.join(work, "edited.csv")
    with open(edited, "wb") as f:
        f.write(("\ufeff" + "\r\n".join(rows) + "\r\n").encode("utf-8"))
    return catalog, edited


def run(args):
    """Seconds and peak resident MiB of one run of a command."""
    start = time.perf_counter()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    err = process.stderr.read().decode()
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(args)} failed: {err}")
    return elapsed, usage.ru_maxrss / 1024


def load():
    return open("/proc/loadavg").read().split()[0]


def main():
    args = parse()
    contenders = [("this build", args.cli)]
    if args.baseline_cli:
        contenders.append((args.baseline_name, args.baseline_cli))
    work = tempfile.mkdtemp(prefix="shelvix-bench-csv-")
    # The backups of the catalog the imports replace stay with the work.
    os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
    try:
        catalog, edited = write_files(work, args.records)
        pristine = catalog + ".pristine"
        shutil.copyfile(catalog, pristine)
        exported = os.path.join(work, "exported.csv")
        times = {(name, job): [] for name, _ in contenders for job in ("export", "import")}
        peaks = {(name, job): [] for name, _ in contenders for job in ("export", "import")}
        load_before = load()
        for _ in range(args.repeats):
            for name, cli in contenders:
                seconds, peak = run([cli, "export", catalog, exported])
                times[name, "export"].append(seconds)
                peaks[name, "export"].append(peak)
                shutil.copyfile(pristine, catalog)
                seconds, peak = run([cli, "import", edited, catalog])
                times[name, "import"].append(seconds)
                peaks[name, "import"].append(peak)
                shutil.copyfile(pristine, catalog)
                shutil.rmtree(os.environ["XDG_DATA_HOME"], ignore_errors=True)
        load_after = load()
        size = os.path.getsize(pristine) / 2**20
    finally:
        shutil.rmtree(work)

    def median(table, name, job):
        return statistics.median(table[name, job])

    def verdict(ok):
        return "met" if ok else "**missed**"

    export_s = median(times, "this build", "export")
    import_s = median(times, "this build", "import")
    import_mib = max(peaks["this build", "import"])
    lines = [SECTION, "",
             f"Written by `bench/csv.py` (`bench/csv.sh` runs it on a Release build) on a machine "
             f"with {os.cpu_count()} cores "
             f"({time.strftime('%Y-%m-%d')}), load average {load_before} before the runs and "
             f"{load_after} after them from other work; a catalog of {args.records:,} records "
             f"({size:.0f} MiB) as the scan writes them, medians of {args.repeats} runs of "
             "shelvix-cli, each a process of its own, the contenders' runs alternated.", "",
             "| target | measured | verdict |", "|---|---|---|",
             f"| export ≤ 1.5 s | {export_s:.2f} s | {verdict(export_s <= 1.5)} |",
             f"| import ≤ 2.5 s | {import_s:.2f} s | {verdict(import_s <= 2.5)} |",
             f"| import peak memory ≤ 600 MB | {import_mib * 2**20 / 1e6:.0f} MB | "
             f"{verdict(import_mib * 2**20 / 1e6 <= 600)} |", "",
             "| contender | export s | export peak MiB | import s | import peak MiB |",
             "|---|---|---|---|---|"]
    for name, _ in contenders:
        lines.append(f"| {name} | {median(times, name, 'export'):.2f} | "
                     f"{max(peaks[name, 'export']):.0f} | {median(times, name, 'import'):.2f} | "
                     f"{max(peaks[name, 'import']):.0f} |")
    lines += ["",
              "The import's file is the export's with an author in every tenth row, so that "
              f"{args.records // 10:,} records change; the catalog is put back before each "
              "run, and each import of this build backs the replaced catalog up first. Peak "
              "memory is the largest of the runs'.", ""]
    section = "\n".join(lines)
    print(section)
    benchmarks_md.write_part(args.out, SECTION, section)


if __name__ == "__main__":
    main()
