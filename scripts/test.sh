#!/usr/bin/env bash
# The project's test command: installs what is missing, checks formatting, builds with
# warnings as errors, starts a Firebird server on 127.0.0.1 for the server-mode tests and runs
# every test; then the same tests again under the address and undefined-behaviour sanitizers.
#   LUMEDRA_SKIP_SANITIZE=1  skips the sanitizer pass (quicker local runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/check-format.sh

bash scripts/firebird-server.sh start
trap 'bash "$root/scripts/firebird-server.sh" stop' EXIT
export LUMEDRA_TEST_SERVER=127.0.0.1

run_suite() {
  local dir=$1; shift
  bash scripts/build.sh --werror "$@" "$dir"
  (cd "$dir" && ctest --output-on-failure --no-tests=error --timeout 1200)
}

echo "== Testes =="
run_suite "$root/build-ci"

echo "== Fuzzing curto (filtro, pacote XML) =="
bash scripts/fuzz.sh 20

if [ "${LUMEDRA_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== Testes com sanitizadores (address, undefined) =="
  # The embedded engine keeps process-wide caches until exit; leak reports there are not ours.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-ci-asan" --sanitize
fi
