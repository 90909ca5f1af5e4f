#!/usr/bin/env bash
# The unit suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), and the tests that run threads under ThreadSanitizer
# (build-tsan). Each build makes only the programs its run needs; any report
# fails the run.
#   scripts/sanitizer-test.sh [asan|tsan]...   (default: both)
# JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(asan tsan)

# Optimised a little and with line tables only: half the compile time of
# -O2 -g, tests as fast, and reports still name file and line.
configure() {
  local build=$1 flags=$2
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DSHELVIX_BUILD_WINDOW=OFF -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
}

asan() {
  configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
  cmake --build build-asan -j"$jobs" --target unit_tests
  ASAN_OPTIONS=strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"
}

tsan() {
  configure build-tsan "-fsanitize=thread"
  cmake --build build-tsan -j"$jobs" --target parallel_scan_test parallel_status_test main_form_test start_command_test shelvix-cli
  # Only the programs built have their tests listed under the label; the
  # options test, listed whatever is built, asks shelvix-cli.
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan -L unit --output-on-failure -j"$jobs"
}

for run in "${runs[@]}"; do
  case $run in
    asan | tsan) "$run" ;;
    *) echo "unknown run: $run (asan or tsan)" >&2; exit 64 ;;
  esac
done
