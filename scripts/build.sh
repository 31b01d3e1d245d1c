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
# A compiler cache, when the machine has one, makes rebuilds of other work trees cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DLUMEDRA_SANITIZE="$sanitize" -DLUMEDRA_WERROR="$werror" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
