#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for the given number of
# seconds (default 60), starting from the seed documents in fuzz/corpus. Stops at the first crash,
# leak or sanitizer report, leaving the input that caused it in build-fuzz.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
segundos=${1:-60}
dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DLUMEDRA_FUZZ=ON >/dev/null
cmake --build "$dir" --target fuzz_filtro fuzz_pacote_xml --parallel 2
for alvo in fuzz_filtro fuzz_pacote_xml; do
  corpus="$dir/corpus/$alvo"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$alvo/"* "$corpus/" 2>/dev/null || true
  echo "== $alvo por ${segundos}s =="
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$(find "$dir" -type f -name "$alvo" -perm -u+x | head -n1)" -max_total_time="$segundos" -timeout=10 \
    -print_final_stats=1 "$corpus")
done
