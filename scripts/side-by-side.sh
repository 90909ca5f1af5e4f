# Sourced by the packaging scripts: runs commands side by side, each into a
# log of its own that is shown when the command ends (all of it when it
# failed, its last lines otherwise).
#   side_by_side NAME COMMAND...   starts one
#   side_by_side_wait              waits for all; fails when one failed
side_by_side_logs=$(mktemp -d)
side_by_side_jobs=()
trap 'rm -rf "$side_by_side_logs"' EXIT

side_by_side() {
  local name=$1
  shift
  "$@" >"$side_by_side_logs/$name" 2>&1 &
  side_by_side_jobs+=("$!:$name")
}

side_by_side_wait() {
  local job name failed=0
  for job in "${side_by_side_jobs[@]}"; do
    name=${job#*:}
    if wait "${job%%:*}"; then
      echo "--- $name: done"
      tail -n "${SIDE_BY_SIDE_TAIL:-10}" "$side_by_side_logs/$name"
    else
      echo "--- $name: FAILED" >&2
      cat "$side_by_side_logs/$name" >&2
      failed=1
    fi
  done
  side_by_side_jobs=()
  return $failed
}
