#!/usr/bin/env bash
# Configures and builds the project.  Usage: scripts/build.sh [--sanitize] [--werror] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=OFF; werror=OFF; dir=""
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=ON ;;
    --werror) werror=ON ;;
    *) dir="$a" ;;
  esac
done
if [ -z "$dir" ]; then
  if [ "$sanitize" = ON ]; then dir="$root/build-asan"; else dir="$root/build"; fi
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMEDRA_SANITIZE="$sanitize" -DLUMEDRA_WERROR="$werror" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
