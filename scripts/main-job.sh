#!/usr/bin/env bash
# The main job, in one command on a fresh machine: installs what is missing, builds the `lumedra`
# command, creates the demo municipality in ./demo-municipio (only when it is not there yet) and
# writes all the year's printed statements to PDF in ./pdf, with the embedded database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
demo="$root/demo-municipio"
pdf="$root/pdf"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lumedra --parallel "$(nproc)"
lumedra="$build/src/cli/lumedra"

if [ ! -f "$demo/VELK.INI" ]; then
  "$lumedra" demo "$demo"
else
  echo "Município de demonstração já existe: $demo"
fi
"$lumedra" todos --ini "$demo" --de 01/01/2021 --ate 31/12/2021 --pdf-dir "$pdf"
echo "PDFs dos demonstrativos de 2021 em: $pdf"
