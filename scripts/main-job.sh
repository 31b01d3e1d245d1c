#!/usr/bin/env bash
# The main job: builds the program and runs it.  For now it prints the command's help;
# the statements' PDF run of the demo municipality takes its place once they exist.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
"$root/build/src/cli/lumedra" --help
