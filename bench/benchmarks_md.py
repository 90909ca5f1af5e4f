"""The one reader and writer of docs/benchmarks.md. Each benchmark owns one
part of it and replaces only that part:

    (the head)                          bench/run.py: targets, scan, grid, rescan
    ## Find and sort in the grid        bench/find.sh
    ## Windows                          bench/windows.sh
    ## Scanning under Wine and natively measured by hand
    ## Slow flushes                     bench/slow_flush.py
    ## CSV export and import            bench/csv.sh
    ## The Start command's serial tail  bench/start_tail.py
    ## A first --bookinfo run           bench/bookinfo_first.py
    ## Check of a collection            bench/check.py
    ## The walk against a parallel reference  bench/walk.sh

A part runs from its "## " heading to the next; the head is what stands
before the first. A part that is missing goes to its place in that order."""

import os

HEAD = ""
PARTS = [HEAD, "## Find and sort in the grid", "## Windows",
         "## Scanning under Wine and natively", "## Slow flushes", "## CSV export and import",
         "## The Start command's serial tail", "## A first --bookinfo run",
         "## Check of a collection", "## The walk against a parallel reference"]


def _parts(path):
    """The parts of the file as (heading, text) pairs, in the file's order."""
    text = open(path).read() if os.path.exists(path) else ""
    parts = [[HEAD, []]]
    for line in text.split("\n"):
        if line.startswith("## "):
            parts.append([line, []])
        parts[-1][1].append(line)
    return [(heading, "\n".join(lines).strip("\n")) for heading, lines in parts]


def read_part(path, heading):
    """The text of one part, heading included; empty when there is none."""
    return dict(_parts(path)).get(heading, "")


def write_part(path, heading, text):
    """Replaces the part of `heading` (HEAD for the head) with `text`, which
    begins with that heading, and keeps every other part as it is."""
    if heading != HEAD and not text.startswith(heading + "\n"):
        raise ValueError(f"the part does not begin with {heading!r}")
    parts = [(h, t) for h, t in _parts(path) if h != heading and (h != HEAD or t)]
    place = PARTS.index(heading) if heading in PARTS else len(PARTS)
    at = len(parts)
    for i, (h, _) in enumerate(parts):
        if h in PARTS and PARTS.index(h) > place:
            at = i
            break
    parts.insert(at, (heading, text.strip("\n")))
    with open(path, "w") as f:
        f.write("\n\n".join(t for _, t in parts) + "\n")
