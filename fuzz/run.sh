#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) in build-fuzz and runs each for a bounded time, all side by
# side (one core each).
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
# The corpus of each target grows in build-fuzz/corpus/<target>, from the
# inputs of fuzz/seeds/<target> where there are any; a crash is left there as
# crash-* with the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${SHELVIX_FUZZ_BUILD:-build-fuzz}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DSHELVIX_BUILD_TESTS=OFF -DSHELVIX_FUZZ=ON -DSHELVIX_WERROR=ON >/dev/null
targets=("$@")
build_targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
  build_targets=(fuzzers)
fi
cmake --build "$build" -j"${SHELVIX_FUZZ_JOBS:-$(nproc)}" --target "${build_targets[@]}"
fuzz() {
  local target=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds=("$PWD/fuzz/seeds/$target")
  (cd "$corpus/.." && "../bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$target-" "$target" "${seeds[@]}" 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|property broken|SUMMARY' ) || true
}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
for target in "${targets[@]}"; do fuzz "$target" >"$logs/$target" & done
wait
status=0
for target in "${targets[@]}"; do
  echo "== $target: ${seconds}s"
  cat "$logs/$target"
  if ls "$build/corpus/$target-"* >/dev/null 2>&1; then
    echo "!! $target found a failing input: $(ls "$build/corpus/$target-"*)"
    status=1
  fi
done
exit $status
