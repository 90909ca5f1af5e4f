#!/bin/bash
# The find bar and the column sort over a catalog of 100,000 records: in the
# form (a keystroke's filter, a title click's sort) and in the Qt window
# under Xvfb (each until the grid has repainted). Builds in Release in
# build-bench, prints the figures and writes them as the section "Find and
# sort in the grid" of docs/benchmarks.md (bench/windows.sh measures the
# Win32 window).
#   bench/find.sh [REPEATS]     (default 9)
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$bench")
repeats=${1:-9}

cmake -S "$repo" -B "$repo/build-bench" -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF \
  -DSHELVIX_BUILD_BENCH=ON >/dev/null
cmake --build "$repo/build-bench" -j4 --target shelvix-bench-find shelvix-bench-qt-find >/dev/null
form=$("$repo/build-bench/bin/shelvix-bench-find" 100000 "$repeats")
window=$(xvfb-run -a -s "-screen 0 1024x768x24" \
  "$repo/build-bench/bin/shelvix-bench-qt-find" 100000 "$repeats" 2>/dev/null)

PYTHONPATH="$bench" python3 - "$repo/docs/benchmarks.md" "$repeats" "$(nproc)" \
  "$(cut -d' ' -f1 /proc/loadavg)" $form $window <<'PY'
import sys, time
import benchmarks_md
out, repeats, cores, load = sys.argv[1:5]
keystroke, sort, slowest_keystroke, slowest_sort, window_keystroke, window_sort = map(float, sys.argv[5:11])
def verdict(ok): return "met" if ok else "**missed**"
lines = ["## Find and sort in the grid", "",
         f"Written by `bench/find.sh` on a machine with {cores} cores "
         f"({time.strftime('%Y-%m-%d')}), load average {load}; a catalog of 100,000 records, "
         f"medians of {repeats} rounds.", "",
         "| target | measured | verdict |", "|---|---|---|",
         f"| a keystroke's filter in the form ≤ 30 ms | {keystroke:.1f} ms | {verdict(keystroke <= 30)} |",
         f"| a title click's sort in the form ≤ 150 ms | {sort:.1f} ms | {verdict(sort <= 150)} |",
         f"| Qt window: a keystroke until the grid has repainted ≤ 50 ms | {window_keystroke:.1f} ms "
         f"| {verdict(window_keystroke <= 50)} |",
         f"| Qt window: a title click until the grid has repainted | {window_sort:.1f} ms | stated |",
         f"| the slowest keystroke and sort in the form | {slowest_keystroke:.1f} ms, "
         f"{slowest_sort:.1f} ms | stated |",
         "",
         "A round: each key of \"book 12\" typed into \"查找：\" and taken back by Backspace, then "
         "ascending and descending clicks on the titles 书名, 地址, 页数 and 作者 (the third click, "
         "back to the file's order, is not counted). The slowest keystroke is the first, which "
         "folds the letter case of every record once; the slowest sort is the first by a text "
         "column, which makes every record's collation key once. The Qt window under Xvfb; the "
         "Win32 window's figures are in the Windows section.",
         ""]
section = "\n".join(lines)
benchmarks_md.write_part(out, "## Find and sort in the grid", section)
print(section)
PY
