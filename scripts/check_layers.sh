#!/usr/bin/env bash
# Includes read downward: media <- model <- persist <- worldgen <- statusbar, shell.
# Prints every include that reaches up and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bad=0
check() {  # folder, pattern of the folders above it
  local hits
  hits=$(grep -rnE "#include +\"($2)/" "src/$1" 2>/dev/null || true)
  if [ -n "$hits" ]; then
    echo "src/$1 must not include $2:"; echo "$hits"; bad=1
  fi
}
check media 'model|persist|worldgen|statusbar|shell'
check model 'persist|worldgen|statusbar|shell'
check persist 'worldgen|statusbar|shell'
exit $bad
