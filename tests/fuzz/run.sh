#!/usr/bin/env bash
# Replays every input of the corpus (the seeds and the regression cases
# found so far) once, then fuzzes for a bounded time; any finding fails.
# A crashing input is left in the printed artifact folder: add it to
# tests/fuzz/corpus/ as a regression case once it is mended.
set -euo pipefail
# Absolute paths: the target works in a folder of its own.
bin=$(realpath "$1")
corpus=$(realpath "$2")
seconds=${3:-60}
work=$(mktemp -d /tmp/records-fuzz-run-XXXXXX)
keep=0
trap '[ $keep -eq 1 ] || rm -rf "$work"' EXIT
fail() { keep=1; echo "fuzzing found a fault; inputs in $work"; exit 1; }

"$bin" "$corpus"/* >"$work/replay.log" 2>&1 || { cat "$work/replay.log"; fail; }
mkdir "$work/new"
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/new" "$corpus" >"$work/fuzz.log" 2>&1 ||
  { tail -60 "$work/fuzz.log"; fail; }
grep -E "^stat::number_of_executed_units|^Done" "$work/fuzz.log" || true
