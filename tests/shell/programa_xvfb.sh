#!/usr/bin/env bash
# The real program on a real X server (Xvfb), driven by key presses only: start on a demo
# installation, "&Demonstrativos", Quadro 1, first quarter, "&Imprimir", the preview, then every
# window closed again and the program's exit status 0.
#   programa_xvfb.sh LUMEDRA2021 LUMEDRA
# LUMEDRA_CAPTURAS=DIR keeps a screenshot of each step there.
set -euo pipefail
programa=$1
lumedra=$2
tmp=$(mktemp -d /tmp/lumedra-xvfb-XXXXXX)
xvfb_pid=""
prog_pid=""
limpa() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpa EXIT
trap 'exit 1' INT TERM

falha() { echo "FALHOU: $*" >&2; exit 1; }
captura() {
  if [ -n "${LUMEDRA_CAPTURAS:-}" ]; then
    mkdir -p "$LUMEDRA_CAPTURAS"
    import -display "$DISPLAY" -window root "$LUMEDRA_CAPTURAS/$1.png"
  fi
}
# Waits for a visible window whose title matches; prints its id.
espera_janela() {
  local id
  for _ in $(seq 1 240); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$prog_pid" 2>/dev/null || falha "o programa terminou antes da janela \"$1\""
    sleep 0.25
  done
  falha "janela \"$1\" não apareceu"
}
espera_sumir() {
  for _ in $(seq 1 120); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  falha "janela \"$1\" não fechou"
}
tecla() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
  shift
  xdotool key --delay 150 "$@"
}

"$lumedra" demo "$tmp/demo" --linhas 3000 >/dev/null

# A free display of our own, whatever else runs on the machine.
exec 3>"$tmp/display"
# Both die with this script, even when a test runner kills it outright.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || falha "Xvfb não iniciou"
export DISPLAY=":$(head -1 "$tmp/display")"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME

setpriv --pdeathsig KILL "$programa" --ini "$tmp/demo" --usuario "Teste Xvfb" &
prog_pid=$!

principal=$(espera_janela "^Módulo de Ensino")
sleep 1
captura 1-principal
tecla "$principal" alt+d
espera_janela "Relação de Quadros do Ensino" >/dev/null || true
sleep 1
captura 2-lista
# The list has the focus on its first row: Enter opens its period window.
tecla "$principal" Return
quadro=$(espera_janela "^QUADRO 1")
sleep 0.5
tecla "$quadro" Down
sleep 0.3
captura 3-quadro1
tecla "$quadro" Return
visualizacao=$(espera_janela "^Visualização")
sleep 1
captura 4-visualizacao
tecla "$visualizacao" Escape
espera_sumir "^Visualização"
tecla "$quadro" Escape
espera_sumir "^QUADRO 1"
# The exit button (Ctrl+Q): the list first, then the program.
tecla "$principal" ctrl+q
sleep 0.5
tecla "$principal" ctrl+q

for _ in $(seq 1 80); do
  kill -0 "$prog_pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$prog_pid" 2>/dev/null; then falha "o programa não terminou"; fi
status=0
wait "$prog_pid" || status=$?
prog_pid=""
[ "$status" -eq 0 ] || falha "o programa terminou com status $status"
echo "OK"
