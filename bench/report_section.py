"""The sections of docs/benchmarks.md that scripts of their own write: each
replaces its earlier section, wherever it stands, by the new one at the end,
and keeps every other section as it is."""

import os


def put_section(path, heading, section):
    """Prints the section and puts it into the file at `path`."""
    print(section)
    text = open(path).read() if os.path.exists(path) else "# Benchmarks\n"
    start = text.find("\n" + heading)
    if start >= 0:
        end = text.find("\n## ", start + 1)
        text = text[:start] + ("" if end < 0 else text[end:])
    open(path, "w").write(text.rstrip("\n") + "\n\n" + section)
