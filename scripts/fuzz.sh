#!/usr/bin/env bash
# Runs every fuzz target of a build made with -DQUOREL_FUZZ=ON for a bounded time each:
#   scripts/fuzz.sh <build dir> [seconds per target] [target name...]
# Each target starts from a copy of its seed corpus (fuzz/corpus/<name>/) in a temporary folder,
# so the corpus in the repository does not grow. A crash, a sanitizer report, a timeout or too
# much memory fails the run; the input that did it is kept under <build dir>/fuzz-artifacts/.
# Prints each target's executions per second at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/fuzz.sh <build dir> [seconds] [target...]}"
seconds="${2:-20}"
shift $(( $# >= 2 ? 2 : 1 ))
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

names=("$@")
if [ "${#names[@]}" -eq 0 ]; then
  for dir in fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
summary=()
failed=()
for name in "${names[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (configure with -DQUOREL_FUZZ=ON and build the target fuzz)"
    exit 1
  fi
  mkdir -p "$work/$name" "$artifacts/$name"
  cp -r "fuzz/corpus/$name/." "$work/$name/"
  echo "== fuzz $name (${seconds}s)"
  status=0
  "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name/" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log" | tail -1)
  summary+=("$(printf '%-16s %8s runs %7s exec/s' "$name" "${runs:-?}" "${rate:-?}")")
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/$name.log"
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$work/$name.log" | tail -1)
    echo "fuzz: $name failed; reproduce with: $exe ${reproducer:-<input>}"
    failed+=("$name")
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
