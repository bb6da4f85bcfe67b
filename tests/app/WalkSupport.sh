# shellcheck shell=bash
# What the walks of the real program (ProcessWalkTest.sh,
# AgencyRoadWalkTest.sh) share: a display of their own (Xvfb) driven by
# xdotool, a temporary folder for everything the program writes, and the
# helpers that find windows, type into them, log in and answer message boxes.
#
# Sourced by a walk that has set PROGRAM (the program), PING
# (wk_ping_window) and COMPANY (the name of the company it logs in to);
# the walk then calls set_up_walk.

WAIT=20 # seconds to wait at most for a window, an answer or the program's end
POLL=0.02 # seconds between two looks at the display or at the program

# The windows both walks go through.
SELECTION='^Selecção de Empresas$'
LOGIN="^$COMPANY\$"
# shellcheck disable=SC2034 # for the walks
MENU='^Menu Principal - '
BOX='^WKelmNavlor$' # a message box, titled as the program

work=""
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "FALHOU: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "--- janelas visíveis ---" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      echo "$id $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
  fi
  echo "--- saída do programa ---" >&2
  cat "$work/program.log" >&2 2>/dev/null || true
  exit 1
}

# set_up_walk <folder name> [tool...]: checks that Xvfb, xdotool and the
# walk's own tools are there, makes the temporary folder ($work, removed at
# the end), starts the display and points the program's home, settings and
# embedded server into the folder.
set_up_walk() {
  local name=$1 tool
  shift
  for tool in Xvfb xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "falta $tool (scripts/install-deps.sh)" >&2; exit 1; }
  done

  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
  trap cleanup EXIT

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
}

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

# Presses Enter in a message box (a window titled as the program, less than
# 300 pixels high) once the program has handled its getting the keyboard, and
# waits for it to go.
answer_box() {
  local id height end=$((SECONDS + WAIT)) shut
  while [ "$SECONDS" -le "$end" ]; do
    for id in $(visible "$BOX" || true); do
      height=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x//p') || continue
      [ -n "$height" ] && [ "$height" -lt 300 ] || continue
      timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null || continue
      settle "$id"
      xdotool key Return
      shut=$((SECONDS + WAIT))
      while [ "$SECONDS" -le "$shut" ]; do
        visible "$BOX" 2>/dev/null | grep -qx "$id" || return 0
        sleep "$POLL"
      done
      fail "a caixa de mensagem $id não fechou"
    done
    sleep "$POLL"
  done
  fail "não apareceu uma caixa de mensagem"
}

start() {
  "$PROGRAM" >>"$work/program.log" 2>&1 &
  program_pid=$!
}

# Waits for the program to end and checks that it ended with status 0; $1
# names the run.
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

# A login with the keyboard alone in the login window $1: the login $2 typed
# in the box that has the focus, Enter to the password box, the password $3,
# Enter to "O&K", and Enter presses it.
log_in() {
  type_text "$1" "$2"
  keys "$1" Return
  type_text "$1" "$3"
  keys "$1" Return
  keys "$1" Return
}

# Escape in the login window $1 goes back to the selection; Escape there ends
# the program.
escape_to_end() {
  local selection
  keys "$1" Escape
  gone "$LOGIN"
  selection=$(window "$SELECTION")
  keys "$selection" Escape
}
