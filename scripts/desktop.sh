#!/usr/bin/env bash
# The desktop program on the demo municipality, in one command: installs what is missing, builds
# `lumedra` and `Lumedra2021`, creates ./demo-municipio when it is not there yet, and starts the
# program on it. Extra arguments go to the program (e.g. --usuario NOME).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
demo="$root/demo-municipio"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lumedra Lumedra2021 --parallel "$(nproc)"

if [ ! -f "$demo/VELK.INI" ]; then
  "$build/src/cli/lumedra" demo "$demo"
fi
exec "$build/src/shell/Lumedra2021" --ini "$demo" "$@"
