#!/usr/bin/env bash
# Cross-builds Shelvix for Windows and runs its tests under Wine.
#   scripts/windows-test.sh [--build|--test] [BUILD_DIR]   (default: build-win64)
#   ARCH=i686 scripts/windows-test.sh        32-bit (default: build-win32;
#                                            needs wine32 and the i686 compiler)
# --build only builds, --test only runs the tests of a build made before
# (so that a caller can build the next thing while Wine runs these).
# Needs the packages of scripts/debian-packages-windows.txt (Xvfb and the
# fonts for the window's tests among them) and the locale
# zh_CN.UTF-8 (without it Wine mangles Chinese file names). JOBS sets the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
steps=(build test)
case ${1:-} in
  --build) steps=(build); shift ;;
  --test) steps=(test); shift ;;
esac
arch=${ARCH:-x86_64}
case $arch in
  x86_64) build=${1:-build-win64} ;;
  i686) build=${1:-build-win32} ;;
  *) echo "ARCH must be x86_64 or i686" >&2; exit 64 ;;
esac
jobs=${JOBS:-$(nproc)}

if [ "${steps[0]}" = build ]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELVIX_BUILD_WINDOW=OFF
  cmake --build "$build" -j"$jobs"
fi
[ "${steps[-1]}" = test ] || exit 0

# A prefix of its own for each run, so no state of an earlier one counts.
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
source scripts/wine-desktop.sh
stop_wine() {
  stop_wine_and_xvfb
  rm -rf "$scratch"
}
trap stop_wine EXIT
# The window's tests need an X server: without one Wine paints nothing.
start_xvfb
# One server for the whole run, started before the prefix is made and
# warmed once, so that each test does not pay Wine's start-up.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
prepare_gui_prefix
wine cmd /c exit >/dev/null 2>&1

# Each test program runs once (tests/CMakeLists.txt) and leaves an XML report.
reports=$build/gtest-reports
rm -rf "$reports"
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 900 || true

# Every test program must have run tests: a program Wine cannot start (a
# 32-bit one under a 64-bit-only Wine) prints nothing and exits 0, and one
# that crashes leaves no report. A program run in shares (tests/CMakeLists.txt)
# leaves a report per share, NAME.shard-I-of-N.xml, all of which must be there.
python3 - "$build/bin" "$reports" <<'PY'
import os, re, sys, xml.etree.ElementTree as ET
binaries, reports = sys.argv[1:3]
failed = False
total = total_skipped = total_failed = 0
written = os.listdir(reports) if os.path.isdir(reports) else []
for exe in sorted(f for f in os.listdir(binaries) if f.endswith("_test.exe")):
    name = exe[:-len(".exe")]
    shards = [m for m in (re.fullmatch(re.escape(name) + r"\.shard-(\d+)-of-(\d+)\.xml", f)
                          for f in written) if m]
    if shards:
        count = int(shards[0].group(2))
        files = [f"{name}.shard-{i}-of-{count}.xml" for i in range(count)]
    else:
        files = [f"{name}.xml"]
    missing = [f for f in files if f not in written]
    if missing:
        print(f"{exe}: no report {', '.join(missing)}, the program did not run to its end")
        failed = True
        total_failed += 1
        continue
    cases = [c for f in files for c in ET.parse(os.path.join(reports, f)).getroot().iter("testcase")]
    bad = [c for c in cases if c.find("failure") is not None or c.find("error") is not None]
    skipped = [c for c in cases if c.get("result") == "skipped" and c not in bad]
    passed = len(cases) - len(bad) - len(skipped)
    total += passed
    total_skipped += len(skipped)
    total_failed += len(bad)
    shares = f" in {len(files)} shares" if len(files) > 1 else ""
    print(f"{exe}: {len(cases)} tests{shares}, {passed} passed, {len(skipped)} skipped, {len(bad)} failed")
    for c in bad:
        print(f"  FAILED {c.get('classname')}.{c.get('name')}")
    # A program of cases for the other platform skips them all there.
    if bad or not cases:
        failed = True
print(f"Windows: {total} passed, {total_failed} failed, {total_skipped} skipped")
sys.exit(1 if failed or total == 0 else 0)
PY
