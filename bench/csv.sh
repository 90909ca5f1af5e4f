#!/bin/bash
# The CSV export and import of a catalog of 1,000,000 records through
# shelvix-cli (bench/csv.py). Builds in Release in build-bench, prints the
# figures and writes them as the section "CSV export and import" of
# docs/benchmarks.md. Options go to bench/csv.py, e.g. --baseline-cli PATH
# to run an earlier build's shelvix-cli alternately, --repeats N.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$bench")

cmake -S "$repo" -B "$repo/build-bench" -DCMAKE_BUILD_TYPE=Release -DSHELVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$repo/build-bench" -j4 --target shelvix-cli >/dev/null
exec python3 "$bench/csv.py" --cli "$repo/build-bench/bin/shelvix-cli" \
  --out "$repo/docs/benchmarks.md" "$@"
