#!/usr/bin/env bash
# The program as a user walks it, the real binary on a display of its own
# (Xvfb) driven by xdotool: the company selection, the login's "&Fechar" and
# Escape back to the selection, a login with the keyboard alone, the log-off,
# a new user's refused first login, an update taken at the choice of a
# company, and Escape in the selection to end. Every run must end with exit
# status 0, never by a signal.
#
#     ProcessWalkTest.sh <program> <wk_send_close_request> <wk_ping_window>
#
# Everything the runs write (embedded server, settings, lock, display) lives
# in a temporary folder removed at the end.
set -euo pipefail

PROGRAM=$1
CLOSE_REQUEST=$2
PING=$3
COMPANY="Navios de Ensaio Lda"
PASSWORD="Walk-2026"
USER_PASSWORD="Joao-2026"
WAIT=20 # seconds to wait at most for a window, an answer or the program's end
POLL=0.02 # seconds between two looks at the display or at the program

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "falta $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wk-walk.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FALHOU: $*" >&2
  echo "--- janelas visíveis ---" >&2
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "$id $(xdotool getwindowname "$id" 2>/dev/null)" >&2
  done
  echo "--- saída do programa ---" >&2
  cat "$work/program.log" >&2 2>/dev/null || true
  exit 1
}

# A private display: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "o Xvfb não arrancou"; }
  sleep 0.1
done
[ -s "$work/display" ] || fail "o Xvfb não indicou o ecrã"
export DISPLAY=":$(head -n1 "$work/display")"

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/run"
export XDG_CONFIG_HOME="$work/home/.config"
export WK_EMBEDDED_ROOT="$work/server"
export WK_SETTINGS_ROOT="$work/settings"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WK_EMBEDDED_ROOT" "$WK_SETTINGS_ROOT"
chmod 700 "$XDG_RUNTIME_DIR"

# The company on the embedded server and the server entry the selection lists.
year=$(date +%Y)
printf '%s\n' "$PASSWORD" | "$PROGRAM" --admin create-company --server "(local)" --code 0001 \
  --name "$COMPANY" --year "$year" >"$work/admin.log" 2>&1 || { cat "$work/admin.log" >&2; fail "create-company"; }
printf '%s\n' "$PASSWORD" | "$PROGRAM" --admin add-server --server "(local)" --login SUPERVISOR \
  >>"$work/admin.log" 2>&1 || { cat "$work/admin.log" >&2; fail "add-server"; }

# The ids of the visible windows whose name matches; status 1 when none
# does. A window that vanishes while xdotool reads it makes xdotool fail with
# an X error: the search is then made again (status 2 when it keeps failing).
visible() {
  local ids
  for _ in 1 2 3 4 5; do
    if ids=$(xdotool search --onlyvisible --name "$1" 2>"$work/xdotool.err"); then
      echo "$ids"
      return 0
    fi
    [ -s "$work/xdotool.err" ] || return 1
    sleep 0.1
  done
  return 2
}

# The id of the one visible window whose name matches, waiting for it.
window() {
  local ids end=$((SECONDS + WAIT))
  while [ "$SECONDS" -le "$end" ]; do
    if ids=$(visible "$1"); then
      [ "$(wc -l <<<"$ids")" -eq 1 ] || fail "mais de uma janela \"$1\": $ids"
      echo "$ids"
      return 0
    fi
    sleep "$POLL"
  done
  fail "a janela \"$1\" não apareceu"
}

# Waits until no visible window's name matches.
gone() {
  local status end=$((SECONDS + WAIT))
  while [ "$SECONDS" -le "$end" ]; do
    status=0
    visible "$1" >/dev/null || status=$?
    [ "$status" -eq 1 ] && return 0
    sleep "$POLL"
  done
  fail "a janela \"$1\" não fechou"
}

# Waits until the program has handled every key sent to it so far and what
# those keys made it queue for itself: wk_ping_window pings the window and the
# program answers in its event loop, in order with the keys. Each turn of that
# loop first delivers what the turn before queued, then takes the display's
# events. Enter in a box tagged "1" queues a Tab, which moves the focus; a
# login box that gets the focus, from that Tab or when its window gets the
# keyboard, queues the selection of its text: two turns after the key. Three
# pings, each sent once the one before was answered: a ping that comes while
# the loop is still taking the display's events is answered in the same turn
# as the one before it.
settle() {
  "$PING" "$1" 3 "$WAIT" || fail "a janela $1 não respondeu"
}

# Gives the window the keyboard and types keys into it once the program has
# handled the keys before and the window's getting the keyboard.
keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id"
  settle "$id"
  xdotool key --delay 30 "$@"
}

type_text() {
  xdotool windowfocus --sync "$1"
  settle "$1"
  xdotool type --delay 30 "$2"
}

# Presses Enter in a message box, titled as the program (a window less than
# 300 pixels high), and waits for it to go.
answer_box() {
  local id height end=$((SECONDS + WAIT)) shut
  while [ "$SECONDS" -le "$end" ]; do
    for id in $(visible "$MAIN" || true); do
      height=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x//p') || continue
      [ -n "$height" ] && [ "$height" -lt 300 ] || continue
      timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null || continue
      xdotool key Return
      shut=$((SECONDS + WAIT))
      while [ "$SECONDS" -le "$shut" ]; do
        visible "$MAIN" 2>/dev/null | grep -qx "$id" || return 0
        sleep "$POLL"
      done
      fail "a caixa de mensagem $id não fechou"
    done
    sleep "$POLL"
  done
  fail "não apareceu uma caixa de mensagem"
}

SELECTION='^Selecção de Empresas$'
LOGIN="^$COMPANY\$"
MAIN='^WKelmNavlor$'
MENU='^Menu Principal - '

start() {
  "$PROGRAM" >>"$work/program.log" 2>&1 &
  program_pid=$!
}

# Waits for the program to end and checks that it ended with status 0.
ended() {
  local status end=$((SECONDS + WAIT))
  while [ "$SECONDS" -le "$end" ]; do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep "$POLL"
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$1: o programa não terminou"
  set +e
  wait "$program_pid"
  status=$?
  set -e
  program_pid=""
  [ "$status" -lt 128 ] || fail "$1: o programa terminou pelo sinal $((status - 128))"
  [ "$status" -eq 0 ] || fail "$1: o programa terminou com o estado $status"
  echo "ok: $1"
}

# Enter in the list chooses the company and the login window opens.
choose_company() {
  local selection
  selection=$(window "$SELECTION")
  keys "$selection" Return
  gone "$SELECTION"
  window "$LOGIN"
}

# 1. "&Fechar" (Alt+F) and Escape in the login go back to the selection;
#    Escape there ends the program, the company's connection still open.
start
login=$(choose_company)
keys "$login" alt+f
gone "$LOGIN"
login=$(choose_company)
keys "$login" Escape
gone "$LOGIN"
selection=$(window "$SELECTION")
keys "$selection" Escape
ended "Fechar e Escape no login, Escape na selecção"

# 2. A login with the keyboard alone: Enter in the login box goes to the
#    password box, Enter there to "O&K", Enter presses it. Closing the main
#    window is the log-off, back to the login; Escape, then Escape, ends.
start
login=$(choose_company)
type_text "$login" "SUPERVISOR"
keys "$login" Return
type_text "$login" "$PASSWORD"
keys "$login" Return
keys "$login" Return
main=$(window "$MENU")
"$CLOSE_REQUEST" "$main"
gone "$MENU"
login=$(window "$LOGIN")
keys "$login" Escape
gone "$LOGIN"
selection=$(window "$SELECTION")
keys "$selection" Escape
ended "login só com o teclado, fim de sessão, Escape e Escape"

# 3. Escape in the selection at once.
start
selection=$(window "$SELECTION")
keys "$selection" Escape
ended "Escape na selecção"

# 4. A new user's first login: the program registers his access rights,
#    refused, behind the hidden login window, says so, and the login window
#    comes back; Escape, then Escape, ends.
printf '%s\n' "$USER_PASSWORD" | "$PROGRAM" --admin create-login --server "(local)" \
  --new-login JOAO --company 0001 --user-code 05 >>"$work/admin.log" 2>&1 \
  || { cat "$work/admin.log" >&2; fail "create-login"; }
start
login=$(choose_company)
keys "$login" shift+Tab # the stored login put the focus in the password box
type_text "$login" "JOAO" # over the stored login, selected with the focus
keys "$login" Return
type_text "$login" "$USER_PASSWORD"
keys "$login" Return
keys "$login" Return
# One box, answered with Enter: he may not use the program yet.
answer_box
login=$(window "$LOGIN")
keys "$login" Escape
gone "$LOGIN"
selection=$(window "$SELECTION")
keys "$selection" Escape
ended "primeiro login de um utilizador novo, recusado"

# 5. An update taken by the update manager when a company is chosen ends the
#    program at once, with status 0.
cat >"$work/gestor.sh" <<'SCRIPT'
#!/bin/sh
# Says yes to init and to process: an update was installed.
case "$1" in init|process) exit 0 ;; *) exit 1 ;; esac
SCRIPT
chmod +x "$work/gestor.sh"
printf '[Actualizacoes]\nGestorActualizacoes=%s\n' "$work/gestor.sh" >>"$WK_SETTINGS_ROOT/WKelmNavlor.ini"
start
selection=$(window "$SELECTION")
keys "$selection" Return
ended "actualização instalada ao escolher a empresa"
