#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-ibase qt6-qpa-plugins
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  poppler-utils fonts-dejavu fonts-liberation2
  libxlsxwriter-dev zlib1g-dev python3-openpyxl
  xvfb xauth xdotool openbox x11-utils libxcb1-dev
  clang clang-format libclang-rt-14-dev
  ccache qt6-translations-l10n
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

$SUDO apt-get update -qq
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  # The server package tries to start its service; on machines without an init system
  # that fails harmlessly, and the test script starts the server itself.
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
