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
# in a temporary folder removed at the end (WalkSupport.sh).
set -euo pipefail

PROGRAM=$1
CLOSE_REQUEST=$2
PING=$3
COMPANY="Navios de Ensaio Lda"
PASSWORD="Walk-2026"
USER_PASSWORD="Joao-2026"

# shellcheck source=SCRIPTDIR/WalkSupport.sh
. "$(dirname "${BASH_SOURCE[0]}")/WalkSupport.sh"

set_up_walk wk-walk

# The company on the embedded server and the server entry the selection lists.
year=$(date +%Y)
printf '%s\n' "$PASSWORD" | "$PROGRAM" --admin create-company --server "(local)" --code 0001 \
  --name "$COMPANY" --year "$year" >"$work/admin.log" 2>&1 || { cat "$work/admin.log" >&2; fail "create-company"; }
printf '%s\n' "$PASSWORD" | "$PROGRAM" --admin add-server --server "(local)" --login SUPERVISOR \
  >>"$work/admin.log" 2>&1 || { cat "$work/admin.log" >&2; fail "add-server"; }

# 1. "&Fechar" (Alt+F) and Escape in the login go back to the selection;
#    Escape there ends the program, the company's connection still open.
start
login=$(choose_company)
keys "$login" alt+f
gone "$LOGIN"
login=$(choose_company)
escape_to_end "$login"
ended "Fechar e Escape no login, Escape na selecção"

# 2. A login with the keyboard alone: Enter in the login box goes to the
#    password box, Enter there to "O&K", Enter presses it. Closing the main
#    window is the log-off, back to the login; Escape, then Escape, ends.
start
login=$(choose_company)
log_in "$login" SUPERVISOR "$PASSWORD"
main=$(window "$MENU")
"$CLOSE_REQUEST" "$main"
gone "$MENU"
login=$(window "$LOGIN")
escape_to_end "$login"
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
log_in "$login" JOAO "$USER_PASSWORD" # JOAO over the stored login, selected with the focus
# One box, answered with Enter: he may not use the program yet.
answer_box
login=$(window "$LOGIN")
escape_to_end "$login"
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
