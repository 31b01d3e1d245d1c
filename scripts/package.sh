#!/usr/bin/env bash
# Builds the Debian package lumedra_<version>_<arch>.deb with CPack: both programs, the desktop's
# menu entry and icon, and the packages they need at run time declared as dependencies.
#   Usage: scripts/package.sh [BUILD_DIR] [OUT_DIR]
#   BUILD_DIR  the build tree (default ./build-pacote; an existing one is reused, so the tests'
#              build can be packaged as it was tested)
#   OUT_DIR    where the package is written (default: the project's folder)
# Needs dpkg-dev (dpkg-shlibdeps), which scripts/install-deps.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-pacote}")
out=$(realpath -m "${2:-$root}")

# A package installs under /usr, its configuration in /etc/lumedra.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
bash "$root/scripts/build.sh" --werror "$dir"

mkdir -p "$out"
staging="$dir/pacote"
rm -rf "$staging"
(cd "$dir" && cpack -G DEB -B "$staging" >/dev/null)
mapfile -t debs < <(find "$staging" -maxdepth 1 -name 'lumedra_*.deb')
if [ "${#debs[@]}" -ne 1 ]; then
  echo "Pacote não gerado em $staging" >&2
  exit 1
fi
mv -f "${debs[0]}" "$out/"
echo "Pacote: $out/$(basename "${debs[0]}")"
