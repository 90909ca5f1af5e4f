#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says; lists
# what clang-format would change. Run clang-format -i on the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
