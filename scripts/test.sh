#!/usr/bin/env bash
# The project's test command: installs what is missing, checks formatting, builds with
# warnings as errors, starts a Firebird server of its own on 127.0.0.1 for the server-mode tests and runs
# every test; then the same tests again under the address and undefined-behaviour sanitizers.
#   LUMEDRA_SKIP_SANITIZE=1  skips the sanitizer pass (quicker local runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
bash scripts/check-format.sh

# A server of the tests' own (port 3050, or the next free one when another server holds it); only it
# is stopped at the end. The tests learn its address in the client's host/port form.
bash scripts/firebird-server.sh start
trap 'bash "$root/scripts/firebird-server.sh" stop' EXIT
LUMEDRA_TEST_SERVER=$(bash scripts/firebird-server.sh endereco)
export LUMEDRA_TEST_SERVER

# A random journal of the in-memory tests takes minutes under the sanitizers: Qt Test's own limit of
# five minutes a test function would end it; ctest's --timeout bounds each test binary.
export QTEST_FUNCTION_TIMEOUT=1150000

# Each stage says when it starts, so a slow CI run shows where its time went.
etapa() { echo "== $1 (${SECONDS} s desde o início) =="; }

run_suite() {
  local dir=$1; shift
  bash scripts/build.sh --werror "$@" "$dir"
  # The tests share nothing (each its own temporary installation, the server's databases
  # included), so they run side by side, one per core.
  (cd "$dir" && ctest --output-on-failure --no-tests=error --timeout 1200 --parallel "$(nproc)")
}

etapa "Testes"
run_suite "$root/build-ci"

etapa "Pacote Debian: gerado, instalado, usado e removido"
# The package of the build just tested; installed from Debian's packages already on the machine.
pacote="$root/build-ci/pacote-deb"
bash scripts/package.sh "$root/build-ci" "$pacote"
(
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300)
  if [ "$(id -u)" -ne 0 ]; then apt=(sudo "${apt[@]}"); fi
  tmp=$(mktemp -d)
  trap '"${apt[@]}" remove lumedra >/dev/null; rm -rf "$tmp"' EXIT
  (cd "$pacote" && "${apt[@]}" install ./lumedra_*.deb >/dev/null)
  /usr/bin/lumedra --version
  saida=$(/usr/bin/lumedra demo "$tmp/demo" --linhas 3000 2>&1) || { echo "$saida" >&2; exit 1; }
  /usr/bin/lumedra todos --ini "$tmp/demo" --de 01/01/2021 --ate 31/12/2021 --pdf-dir "$tmp/pdf"
  n=$(find "$tmp/pdf" -name '*.pdf' | wc -l)
  [ "$n" -eq 9 ] || { echo "lumedra todos do pacote gravou $n PDFs (esperados 9)" >&2; exit 1; }
)

etapa "Fuzzing curto (filtro, pacote XML)"
bash scripts/fuzz.sh 20

if [ "${LUMEDRA_SKIP_SANITIZE:-0}" != 1 ]; then
  etapa "Testes com sanitizadores (address, undefined)"
  # The embedded engine keeps process-wide caches until exit; leak reports there are not ours.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build-ci-asan" --sanitize
fi
etapa "Fim"
