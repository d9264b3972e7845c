#!/usr/bin/env bash
# Runs the crash torture and the full-disk session against a built tree.
#   tests/torture/run.sh [short|long] [BUILD_DIR]
# short (scripts/test): 40 SIGKILL, 5 SIGTERM, 5 close button.
# long: 1000 SIGKILL, 100 SIGTERM, 100 close button (about an hour).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=${1:-short}
build=$(cd "${2:-$root/build}" && pwd)
case "$mode" in
  short) counts=(40 5 5) ;;
  long) counts=(1000 100 100) ;;
  *) echo "usage: $0 [short|long] [BUILD_DIR]" >&2; exit 2 ;;
esac
args=("$build/2871" "$build/2871.dat" "$build/screenshots/torture" "$build/tests/close_window" "$build/tests/zone_tool")
# The shell's notes on each killed game are expected: filtered out.
bash "$here/crash_torture.sh" "${args[@]}" "${counts[@]}" 2> >(grep -v --line-buffered ' Killed ' >&2)
bash "$here/full_disk.sh" "${args[@]}"
