#!/usr/bin/env bash
# The Windows window's benchmarks under Wine and Xvfb, both architectures:
# first paint of shelvix.exe in a warm prefix, a catalog of 100,000
# records opened in its grid and saved from it, and a keystroke of its find
# bar and a title click over them until the grid has repainted. Prints the
# figures and writes them as the Windows section of docs/benchmarks.md.
#   bench/windows.sh [REPEATS]     (default 9)
# Needs what scripts/windows-test.sh needs; builds in its build directories
# (build-win64, build-win32).
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=${1:-9}
source scripts/wine-desktop.sh

scratch=$(mktemp -d)
cleanup() {
  stop_wine_and_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
export WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
start_xvfb

results=$scratch/results
load_before=$(cut -d' ' -f1 /proc/loadavg)
for arch in x86_64 i686; do
  case $arch in
    x86_64) build=build-win64 notepad='C:\windows\system32\notepad.exe' ;;
    i686) build=build-win32 notepad='C:\windows\syswow64\notepad.exe' ;;
  esac
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELVIX_BUILD_WINDOW=OFF -DSHELVIX_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j"${JOBS:-8}" --target shelvix shelvix-bench-window >/dev/null

  # A prefix of the architecture's own, booted and warmed, the reader in
  # its registry so that the window opens without a message.
  export WINEPREFIX=$scratch/prefix-$arch
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >/dev/null 2>&1
  prepare_gui_prefix
  mkdir -p "$WINEPREFIX/drive_c/SSReader/local"
  wine reg add 'HKLM\Software\SuperStar\SSReader' /v Path /t REG_SZ /d 'C:\SSReader' /f \
    /reg:32 >/dev/null 2>&1
  bench=$(winepath -w "$build/bin/shelvix-bench-window.exe" 2>/dev/null)
  program=$(winepath -w "$build/bin/shelvix.exe" 2>/dev/null)
  # Into files: Wine's background processes would hold a pipe open.
  wine "$bench" paint "$program" "$repeats" >"$scratch/paint" 2>&1
  # Wine's own notepad, as a measure of what starting any window costs here.
  wine "$bench" paint "$notepad" "$repeats" >"$scratch/notepad" 2>&1
  wine "$bench" grid 100000 "$repeats" >"$scratch/grid" 2>&1
  wine "$bench" find 100000 "$repeats" >"$scratch/find" 2>&1
  read -r paint <"$scratch/paint"
  read -r notepad_paint <"$scratch/notepad"
  read -r open save <"$scratch/grid"
  read -r keystroke sort <"$scratch/find"
  size=$(stat -c %s "$build/bin/shelvix.exe")
  echo "$arch ${paint%$'\r'} $open ${save%$'\r'} $size ${notepad_paint%$'\r'} $keystroke ${sort%$'\r'}" >>"$results"
  wineserver -k
done

PYTHONPATH=bench python3 - "$results" docs/benchmarks.md "$repeats" "$(nproc)" \
  "$load_before / $(cut -d' ' -f1 /proc/loadavg)" "$(wine --version)" <<'PY'
import sys, time
import benchmarks_md
results, out, repeats, cores, load, wine = sys.argv[1:7]
rows = [line.split() for line in open(results)]
def verdict(ok): return "met" if ok else "**missed**"
lines = ["## Windows", "",
         f"Written by `bench/windows.sh` on a machine with {cores} cores "
         f"({time.strftime('%Y-%m-%d')}), load average {load} (start / end) from other work; "
         f"{wine} under Xvfb; medians of {repeats} runs.", "",
         "| target | " + " | ".join(r[0] for r in rows) + " | verdict |",
         "|---|" + "---|" * len(rows) + "---|"]
def row(name, values, ok):
    lines.append(f"| {name} | " + " | ".join(values) + f" | {verdict(all(ok))} |")
row("first paint of shelvix.exe, warm prefix < 0.5 s",
    [f"{float(r[1]) / 1000:.3f} s" for r in rows], [float(r[1]) < 500 for r in rows])
row("100,000 records open in the window's grid < 0.3 s",
    [f"{float(r[2]) / 1000:.3f} s" for r in rows], [float(r[2]) < 300 for r in rows])
row("100,000 records save from the window's grid < 0.2 s",
    [f"{float(r[3]) / 1000:.3f} s" for r in rows], [float(r[3]) < 200 for r in rows])
row("100,000 records: a keystroke of the find bar until the grid has repainted < 50 ms",
    [f"{float(r[6]):.1f} ms" for r in rows], [float(r[6]) < 50 for r in rows])
row("100,000 records: a title click's sort until the grid has repainted < 150 ms",
    [f"{float(r[7]):.1f} ms" for r in rows], [float(r[7]) < 150 for r in rows])
row("shelvix.exe, static and stripped < 1.5 MB",
    [f"{int(r[4]) / 1e6:.2f} MB" for r in rows], [int(r[4]) < 1.5e6 for r in rows])
lines.append("| for comparison: first paint of Wine's notepad.exe of the architecture | " +
             " | ".join(f"{float(r[5]) / 1000:.3f} s" for r in rows) + " | |")
lines += ["",
          "First paint: from CreateProcess in another program until the window is shown "
          "and the program first waits for input, all its controls painted. Open: choosing "
          "the category in the tree until the grid has painted its rows; save: \"保存修改\". "
          "Find: each key of \"book 12\" typed into \"查找：\" and taken back by Backspace; "
          "sort: ascending and descending clicks on 书名, 地址, 页数 and 作者.",
          ""]
section = "\n".join(lines)
benchmarks_md.write_part(out, "## Windows", section)
print(section)
PY
