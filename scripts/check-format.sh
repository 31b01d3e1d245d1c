#!/usr/bin/env bash
# Fails when any C++ source differs from what clang-format would write.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ "${#files[@]}" -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
echo "Formatação conferida: ${#files[@]} arquivos."
