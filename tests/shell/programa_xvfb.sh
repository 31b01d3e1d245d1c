#!/usr/bin/env bash
# The real program on a real X server (Xvfb), driven by key presses only: --help in Portuguese,
# start on a demo installation, F10 through the menu to "Consulta" and back, "&Demonstrativos",
# Quadro 1, a refused print's message box, first quarter, "&Imprimir", the preview, its print dialog
# printing to the PDF file it offers; a figure of Quadro 8 and one of Quadro 9's upper block opened
# from the keyboard in their previews; then every window closed again and the program's exit status
# 0. Without a window manager every key after a closed window goes where the X server sends it, with
# no click and no focus given by the script: the program hands the keyboard back itself. Then again
# under a window manager (Openbox): "Parâmetros" is a dialog of the main window that cannot be
# minimised (or, minimised anyway, never hides the program), and F1 in Quadro 8 opens the help.
#   programa_xvfb.sh LUMEDRA2021 LUMEDRA
# LUMEDRA_CAPTURAS=DIR keeps a screenshot of each step there.
set -euo pipefail
programa=$1
lumedra=$2
tmp=$(mktemp -d /tmp/lumedra-xvfb-XXXXXX)
xvfb_pid=""
prog_pid=""
wm_pid=""
limpa() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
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
# Keys to whatever window the X server gives them: the program must have put the focus there.
tecla_sem_foco() {
  sleep 0.5
  xdotool key --delay 150 "$@"
}
# Ctrl+Q on the list, then on the main window: the program ends by itself, with status 0.
#   encerra SUFIXO   (SUFIXO tells the run apart in a failure's message)
encerra() {
  tecla_sem_foco ctrl+q
  sleep 0.5
  tecla "$principal" ctrl+q
  for _ in $(seq 1 80); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$prog_pid" 2>/dev/null; then falha "o programa não terminou$1"; fi
  local status=0
  wait "$prog_pid" || status=$?
  prog_pid=""
  [ "$status" -eq 0 ] || falha "o programa terminou com status $status$1"
}

"$lumedra" demo "$tmp/demo" --linhas 3000 >/dev/null

# Qt's own texts of both programs' --help in Portuguese.
QT_QPA_PLATFORM=offscreen "$programa" --help >"$tmp/ajuda.txt" 2>&1 || true
grep -q "^Uso: " "$tmp/ajuda.txt" || falha "--help do Lumedra2021 não está em português: $(head -3 "$tmp/ajuda.txt")"
"$lumedra" quadro --help >"$tmp/ajuda-cli.txt" 2>&1 || true
grep -q "^Uso: " "$tmp/ajuda-cli.txt" || falha "--help do lumedra não está em português: $(head -3 "$tmp/ajuda-cli.txt")"

# A home of its own, without a Documents folder: the preview then offers the home folder.
export HOME="$tmp/home"
mkdir -p "$HOME"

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
# F10 opens the first menu; Right goes on to "Consulta", Enter opens it; Esc closes it.
tecla "$principal" F10
sleep 0.5
captura 1-menu
tecla "$principal" Right Return
consulta=$(espera_janela "^Consulta Contas do Plano de Contas")
sleep 0.5
captura 1-consulta
tecla "$consulta" Escape
espera_sumir "^Consulta Contas do Plano de Contas"
# The dialog closed: Alt+D reaches the main window with no click.
tecla_sem_foco alt+d
espera_janela "Relação de Quadros do Ensino" >/dev/null || true
sleep 1
captura 2-lista
# The list has the focus on its first row: Enter opens its period window.
tecla "$principal" Return
quadro=$(espera_janela "^QUADRO 1")
sleep 0.5
# "&Imprimir" without dates: the message box, with a frame of its own; Enter closes it and the
# keyboard is back in the period window, on the first date; Shift+Tab goes back to the quarters.
tecla "$quadro" Return
caixa=$(espera_janela "^Módulo Ensino \(Plano de Contas Audesp\)")
sleep 0.5
captura 3-caixa
tecla_sem_foco Return
espera_sumir "^Módulo Ensino \(Plano de Contas Audesp\)"
tecla_sem_foco shift+Tab Down
sleep 0.3
captura 3-quadro1
tecla_sem_foco Return
visualizacao=$(espera_janela "^Visualização")
sleep 1
captura 4-visualizacao
# Ctrl+P: the print dialog, printing to the PDF file it offers (the name "Salvar como PDF" offers,
# in the home folder here); Enter prints.
tecla "$visualizacao" ctrl+p
impressao=$(espera_janela "^Imprimir")
sleep 0.5
captura 5-imprimir
tecla "$impressao" Return
espera_sumir "^Imprimir"
impresso="$HOME/Quadro_1_2021-01-01_a_2021-03-31.pdf"
for _ in $(seq 1 40); do [ -s "$impresso" ] && break; sleep 0.25; done
[ -s "$impresso" ] || falha "a impressão em arquivo não gravou $impresso: $(ls -la "$HOME")"
head -c 5 "$impresso" | grep -q "%PDF-" || falha "$impresso não é um PDF"
sleep 0.5
captura 6-impresso
tecla "$visualizacao" Escape
espera_sumir "^Visualização"
tecla_sem_foco Escape
espera_sumir "^QUADRO 1"
# Figures the statements format themselves open from the keyboard as in a spreadsheet: in the
# preview of the ten-day transfer (the list's 8th row) the first figure is current, Enter opens its
# composition; in the summary (the 9th row) Down moves to the upper block's next figure, Enter opens.
abre_composicao() { # ROWS_DOWN WINDOW_TITLE KEYS_IN_PREVIEW... ; prints nothing, fails on error
  local descer=$1 titulo=$2
  shift 2
  tecla "$principal" Home
  for _ in $(seq 1 "$descer"); do tecla "$principal" Down; done
  tecla "$principal" Return
  local janela
  janela=$(espera_janela "^$titulo")
  sleep 0.5
  tecla "$janela" Down # the first quarter
  sleep 0.3
  tecla "$janela" Return
  local vista
  vista=$(espera_janela "^Visualização")
  sleep 1
  tecla "$vista" "$@" Return
  local composicao
  composicao=$(espera_janela "^Composição do valor")
  sleep 1
  captura "7-composicao-${titulo// /_}"
  tecla "$composicao" Escape
  espera_sumir "^Composição do valor"
  tecla "$vista" Escape
  espera_sumir "^Visualização"
  tecla "$janela" Escape
  espera_sumir "^$titulo"
}
abre_composicao 7 "QUADRO 8" Tab shift+Tab
abre_composicao 8 "QUADRO 9" Down

# The exit button (Ctrl+Q): the list first, then the program.
encerra ""

# Under a window manager that draws title-bar buttons.
setpriv --pdeathsig KILL openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 1 40); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.25; done
setpriv --pdeathsig KILL "$programa" --ini "$tmp/demo" --usuario "Teste Openbox" &
prog_pid=$!
principal=$(espera_janela "^Módulo de Ensino")
sleep 1
tecla "$principal" alt+f q
parametros=$(espera_janela "^Parâmetros")
sleep 0.5
captura 7-parametros-openbox
tipo=$(xprop -id "$parametros" _NET_WM_WINDOW_TYPE)
echo "$tipo" | grep -q "_NET_WM_WINDOW_TYPE_DIALOG" || falha "Parâmetros não é um diálogo: $tipo"
dono=$(xprop -id "$parametros" WM_TRANSIENT_FOR | grep -o "0x[0-9a-f]*" || true)
[ -n "$dono" ] && [ $((dono)) -eq $((principal)) ] || falha "Parâmetros não pertence à janela principal: $dono"
# Minimised anyway (the window manager's menu, a key of its own): the program never disappears.
xdotool windowminimize "$parametros" || true
sleep 1.5
captura 8-minimizado-openbox
for janela in "$principal" "$parametros"; do
  xwininfo -id "$janela" | grep -q "IsViewable" || falha "a janela $janela sumiu depois de minimizar Parâmetros"
done
tecla "$parametros" Escape
espera_sumir "^Parâmetros"
# F1 in Quadro 8 (the help file is not beside the built program: its warning says so).
tecla_sem_foco alt+d
espera_janela "Relação de Quadros do Ensino" >/dev/null
sleep 0.5
tecla_sem_foco Down Down Down Down Down Down Down Return
quadro8=$(espera_janela "^QUADRO 8")
sleep 0.5
captura 9-quadro8-openbox
tecla_sem_foco F1
espera_janela "^Arquivo de Ajuda" >/dev/null
sleep 0.5
captura 10-ajuda-openbox
tecla_sem_foco Return
espera_sumir "^Arquivo de Ajuda"
tecla_sem_foco Escape
espera_sumir "^QUADRO 8"
encerra " (Openbox)"
echo "OK"
