#!/usr/bin/env python3
"""What flushing book information costs on a device whose flushes are slow
(a USB stick: 20 ms each, writes free), for one "generate --bookinfo" that
creates a bookinfo.dat in each of 5,200 books. The books live on the
power-cut layer (tests/powercut/), which serves one request at a time, as
such a device does, and counts the flushes it serves. Contenders, run
round-robin, each from the same tree:
  - each file flushed before its rename: the layer as the FUSE mount it is,
    as a FUSE exFAT or NTFS driver is;
  - flushed together: the layer taken for a local disk (the sync forwarder),
    one syncfs before the renames and one after, as the kernel's exfat or
    vfat driver gets them;
  - unflushed: the second with flushes that cost nothing, the baseline;
  - the first with flushes that cost nothing, which shows what its requests
    cost besides.
Prints the table and writes it as the "Slow flushes" section of
docs/benchmarks.md."""

import argparse
import os
import statistics
import subprocess
import sys
import time

import benchmarks_md

SECTION = "## Slow flushes"


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--bin", required=True, help="folder of shelvix-cli and shelvix-powercut-fs")
    p.add_argument("--forwarder", required=True, help="libshelvix_sync_forwarder.so")
    p.add_argument("--out", required=True, help="docs/benchmarks.md")
    p.add_argument("--work", default="/dev/shm/shelvix-slow-flush")
    p.add_argument("--books", type=int, default=5200)
    p.add_argument("--delay-ms", type=int, default=20)
    p.add_argument("--repeats", type=int, default=3)
    return p.parse_args()


class Layer:
    def __init__(self, args):
        self.mount = os.path.join(args.work, "mount")
        os.makedirs(self.mount, exist_ok=True)
        self.process = subprocess.Popen([os.path.join(args.bin, "shelvix-powercut-fs"), self.mount])
        for _ in range(100):
            if os.path.exists(os.path.join(self.mount, ".powercut")):
                return
            time.sleep(0.05)
        sys.exit("the power-cut layer did not come up")

    def command(self, text):
        fd = os.open(os.path.join(self.mount, ".powercut"), os.O_RDWR)
        try:
            os.pwrite(fd, text.encode(), 0)
            answer = os.pread(fd, 65536, 0).decode()
        finally:
            os.close(fd)
        if not answer.startswith("ok\n"):
            sys.exit(f"the layer refused {text}: {answer}")
        return answer[3:]

    def close(self):
        self.process.terminate()
        self.process.wait()


def main():
    args = parse()
    os.makedirs(args.work, exist_ok=True)
    load_before = os.getloadavg()[0]
    layer = Layer(args)
    try:
        books = os.path.join(layer.mount, "books")
        for i in range(args.books):
            folder = os.path.join(books, f"{i // 100:03d}", f"书{i}")
            os.makedirs(folder)
            open(os.path.join(folder, "00000001.pdg"), "wb").close()
        layer.command("mark")
        cli = os.path.join(args.bin, "shelvix-cli")
        catalog = os.path.join(args.work, "bkList.dat")
        # The first is the baseline: the same run with no flush costing
        # anything.
        contenders = [
            ("unflushed: flushed together, the flushes free", "local-disk", 0),
            ("flushed together: one syncfs before the renames, one after", "local-disk",
             args.delay_ms),
            ("each file flushed before its rename (FUSE, as today)", "fuse", args.delay_ms),
            ("each file flushed, the flushes free", "fuse", 0),
        ]
        times = {name: [] for name, _, _ in contenders}
        flushes = {}
        for _ in range(args.repeats):
            for name, seen_as, delay in contenders:
                layer.command("reset")
                layer.command(f"flush-delay {delay}")
                env = dict(os.environ, LD_PRELOAD=args.forwarder,
                           SHELVIX_POWERCUT_CONTROL=os.path.join(layer.mount, ".powercut"),
                           SHELVIX_POWERCUT_SEEN_AS=seen_as)
                start = time.monotonic()
                subprocess.run([cli, "generate", "--bookinfo", "--quiet", "--output", catalog,
                                books], env=env, check=True, stdout=subprocess.DEVNULL)
                times[name].append(time.monotonic() - start)
                flushes[name] = int(layer.command("flushes"))
    finally:
        layer.close()

    load_after = os.getloadavg()[0]
    medians = {name: statistics.median(t) for name, t in times.items()}
    unflushed = medians[contenders[0][0]]
    batched = medians[contenders[1][0]]
    verdict = "met" if batched <= 1.5 * unflushed else "**missed**"
    lines = [SECTION, "",
             f"Written by `bench/slow_flush.sh` ({time.strftime('%Y-%m-%d')}): "
             f"`generate --bookinfo` creating a bookinfo.dat in each of {args.books} books on the "
             f"power-cut layer, which serves one request at a time and waits {args.delay_ms} ms in "
             "each flush (fsync, fsync of a folder, sync) and nothing in a write, as a USB stick "
             f"does; medians of {args.repeats} runs, round-robin, load average "
             f"{load_before:.1f} / {load_after:.1f} (start / end) from other work. Flushes: as "
             "the layer served them (the catalog is written outside it).", "",
             "| run | median s | ÷ unflushed | flushes |", "|---|---|---|---|"]
    for name, _, _ in contenders:
        lines.append(f"| {name} | {medians[name]:.2f} | {medians[name] / unflushed:.2f}× | "
                     f"{flushes[name]} |")
    lines += ["", f"Target: flushed together within 1.5× of unflushed: "
              f"{batched / unflushed:.2f}×, {verdict}. Its two flushes cost "
              f"{2 * args.delay_ms} ms of the run; a difference beyond that is the noise of "
              "the machine.", ""]
    section = "\n".join(lines)
    print(section)
    benchmarks_md.write_part(args.out, SECTION, section)


if __name__ == "__main__":
    main()
