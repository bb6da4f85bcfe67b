#!/usr/bin/env bash
# The agency's road through the real program, as a user walks it on a display
# of its own (Xvfb), driven by xdotool: the demo company made by the admin
# commands run.sh runs, with a signing key made by OpenSSL; the supervisor's
# login; "Agência Marítima > Movimentos na Agência"; a document of the demo
# shipowner 1 for the ship 00001 with an advance and two lines, every amount
# typed and left with Enter (the advance after Ctrl+A); "&Sair Processo",
# "Encerrar o Documento" and "Encerramento do Documento"; the document
# printed to the screen and exported to a PDF from the preview; the log-off
# and the end, with exit status 0. Then what was stored: the lines, their
# totals, the advance, the signed ledger entry and customer document, both
# signatures checked with openssl against the key's public half, and the
# PDF's amounts read with pdftotext.
#
#     AgencyRoadWalkTest.sh <program> <wk_send_close_request> <wk_ping_window>
#                           <wk_toolbar_labels> <wk_company_rows>
#
# Everything the run writes (embedded server, settings, key, PDF, lock,
# temporary files, display) lives in a temporary folder removed at the end.
set -euo pipefail

PROGRAM=$1
CLOSE_REQUEST=$2
PING=$3
TOOLBAR_LABELS=$4
COMPANY_ROWS=$5
COMPANY="Agência de Navegação Demonstração"
PASSWORD="Demo-2026"
WAIT=20 # seconds to wait at most for a window, an answer or the program's end
POLL=0.02 # seconds between two looks at the display or at the program
started=$SECONDS

for tool in Xvfb xdotool openssl pdftotext basenc; do
  command -v "$tool" >/dev/null || { echo "falta $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wk-agency-walk.XXXXXX")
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
export TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WK_EMBEDDED_ROOT" "$WK_SETTINGS_ROOT" "$TMPDIR" "$work/pdf"
chmod 700 "$XDG_RUNTIME_DIR"

# The signing key: a 1024-bit RSA key made by OpenSSL, kept here as PEM for
# the checks, and given to the program as run.sh gives it: the eight base64
# lines (n, e, p, q, dP, dQ, qInv, d: each number's big-endian bytes,
# without leading zero bytes).
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out "$work/key.pem" 2>/dev/null \
  || fail "a chave não foi feita"
openssl pkey -in "$work/key.pem" -pubout -out "$work/public.pem" || fail "a parte pública da chave"
key_lines() {
  openssl rsa -in "$work/key.pem" -text -noout 2>/dev/null \
    | awk '
        /^[A-Za-z]/ {
          name = $1; sub(/:$/, "", name)
          if (name == "publicExponent") { h = $3; gsub(/[()]/, "", h); sub(/^0x/, "", h); hex[name] = h }
          next
        }
        /^[ \t]/ { gsub(/[: \t]/, ""); hex[name] = hex[name] $0 }
        END {
          n = split("modulus publicExponent prime1 prime2 exponent1 exponent2 coefficient privateExponent", order, " ")
          for (i = 1; i <= n; i++) {
            h = hex[order[i]]
            while (substr(h, 1, 2) == "00") h = substr(h, 3)
            if (length(h) % 2) h = "0" h
            print toupper(h)
          }
        }' \
    | while read -r hex; do
        printf '%s' "$hex" | basenc --base16 -d | base64 -w0
        printf '\n'
      done
}

# The company as run.sh makes it: the demo company with its demo set, brought
# to this version, the demo set where it has none, the server in the list and
# the signing key.
year=$(date +%Y)
admin() {
  "$PROGRAM" --admin "$@" >>"$work/admin.log" 2>&1 || { cat "$work/admin.log" >&2; fail "--admin $1"; }
}
printf '%s\n' "$PASSWORD" | admin create-company --server "(local)" --code 0001 --name "$COMPANY" \
  --year "$year" --if-missing --demo
admin upgrade-companies --server "(local)" --code 0001
admin add-demo-data --server "(local)" --code 0001
printf '%s\n' "$PASSWORD" | admin add-server --server "(local)" --login SUPERVISOR --if-missing
key_lines | admin set-signing-key --if-missing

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
# those keys made it queue for itself (ProcessWalkTest.sh tells why three
# pings, each sent once the one before was answered).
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

# Types an amount as a person does and leaves the box with Enter.
amount() {
  type_text "$1" "$2"
  keys "$1" Return
}

# Presses Enter in a message box, titled as the program (a window less than
# 300 pixels high), and waits for it to go.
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

# Clicks the label of a window's tool bar counted from the left (1 is the
# first), where the program's event loop takes it in turn with the keys.
click_label() {
  local id=$1 place="" end=$((SECONDS + WAIT))
  while [ -z "$place" ] && [ "$SECONDS" -le "$end" ]; do
    settle "$id"
    place=$("$TOOLBAR_LABELS" "$id" | sed -n "$2p") || place=""
  done
  [ -n "$place" ] || fail "a barra da janela $id não tem o botão $2"
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove --window "$id" $place click 1
}

SELECTION='^Selecção de Empresas$'
LOGIN="^$COMPANY\$"
MENU='^Menu Principal - '
BOX='^WKelmNavlor$'
LINE='^Lançamentos de Itens$'
SITUATION='^Situação do Documento$'
CLOSING='^Encerramento do Documento$'
PRINT_ASK='^Imprime Documento \?$'
PRINT_MODE='^Modo de Impressão$'
PRINT_OPTIONS='^Definições de Impressão$'
PREVIEW='^Impressão de Documentos$'
EXPORT='^Selecione o Destino :$'
FILES='^Indique o Ficheiro a Exportar:$'

today_before=$(date +%F)
"$PROGRAM" >>"$work/program.log" 2>&1 &
program_pid=$!

# The selection's Enter chooses the company; the supervisor logs in with the
# keyboard alone.
selection=$(window "$SELECTION")
keys "$selection" Return
gone "$SELECTION"
login=$(window "$LOGIN")
type_text "$login" "SUPERVISOR"
keys "$login" Return
type_text "$login" "$PASSWORD"
keys "$login" Return
keys "$login" Return
main=$(window "$MENU")

# Alt takes the menu bar, Down opens its first menu, "Agência Marítima", on
# its first entry, "Movimentos na Agência": Enter opens the document form in
# the main window, the focus in the shipowner's box.
keys "$main" alt
keys "$main" Down
keys "$main" Return

# The shipowner, the ship, the currency the form proposes (the company's),
# no arrival or sailing, the calling port and the advance; Enter goes from
# box to box.
type_text "$main" "1"
keys "$main" Return
type_text "$main" "1"
keys "$main" Return
keys "$main" Return # currency
keys "$main" Return # arrival date
keys "$main" Return # its hour
keys "$main" Return # sailing date
keys "$main" Return # its hour
type_text "$main" "Lisboa"
keys "$main" Return
keys "$main" ctrl+a
amount "$main" "2500"

# Two lines through "&Adicionar": the item, then the expense and the revenue;
# Enter on "&Gravar" saves. Item 001 keeps its description (the focus goes
# past it), item 002 may change it.
keys "$main" alt+a
dialog=$(window "$LINE")
type_text "$dialog" "1"
keys "$dialog" Return
amount "$dialog" "1200.50"
amount "$dialog" "1350.00"
keys "$dialog" Return
gone "$LINE"
keys "$main" alt+a
dialog=$(window "$LINE")
type_text "$dialog" "2"
keys "$dialog" Return
keys "$dialog" Return # the description as the item gives it
amount "$dialog" "80.25"
amount "$dialog" "95.75"
keys "$dialog" Return
gone "$LINE"

# "&Sair Processo", "Encerrar o Documento" (the second option), and the
# closing with the numbers it proposes: "&Processar", "Imprime Documento ?"
# "Sim", "Modo de Impressão" "Ecran", the print options' "&Imprimir" to the
# preview.
keys "$main" alt+s
choice=$(window "$SITUATION")
keys "$choice" Down Return
gone "$SITUATION"
closing=$(window "$CLOSING")
keys "$closing" alt+p
choice=$(window "$PRINT_ASK")
keys "$choice" Return
gone "$PRINT_ASK"
choice=$(window "$PRINT_MODE")
keys "$choice" Down Return
gone "$PRINT_MODE"
options=$(window "$PRINT_OPTIONS")
keys "$options" alt+i
gone "$PRINT_OPTIONS"

# The preview's "Exportar para PDF" (its tool bar's fifth button); in the
# destination dialog, on the disk, Tab goes to the path's "...", whose Enter
# opens the file dialog, where the file is named; Enter on "&Exportar",
# which then has the focus, and "Exportação Terminada!" answered. Escape
# leaves the preview, and the closing dialog goes with it.
preview=$(window "$PREVIEW")
click_label "$preview" 5
export_dialog=$(window "$EXPORT")
keys "$export_dialog" Tab
keys "$export_dialog" Return
files=$(window "$FILES")
keys "$files" ctrl+a
type_text "$files" "$work/pdf/Factura.pdf"
keys "$files" Return
gone "$FILES"
keys "$export_dialog" Return
answer_box
gone "$EXPORT"
keys "$preview" Escape
gone "$PREVIEW"
gone "$CLOSING"

# The log-off (closing the main window), Escape in the login and in the
# selection: the program ends with status 0.
settle "$main"
"$CLOSE_REQUEST" "$main"
gone "$MENU"
login=$(window "$LOGIN")
keys "$login" Escape
gone "$LOGIN"
selection=$(window "$SELECTION")
keys "$selection" Escape
end=$((SECONDS + WAIT))
while [ "$SECONDS" -le "$end" ] && kill -0 "$program_pid" 2>/dev/null; do
  sleep "$POLL"
done
kill -0 "$program_pid" 2>/dev/null && fail "o programa não terminou"
set +e
wait "$program_pid"
status=$?
set -e
program_pid=""
[ "$status" -lt 128 ] || fail "o programa terminou pelo sinal $((status - 128))"
[ "$status" -eq 0 ] || fail "o programa terminou com o estado $status"
today_after=$(date +%F)
echo "ok: documento escrito, encerrado e exportado ($((SECONDS - started)) s)"

# What the program stored, read through its own connection.
rows() {
  printf '%s\n' "$PASSWORD" | "$COMPANY_ROWS" "(local)" KelmGest0001 SUPERVISOR "$@" \
    || fail "a leitura de: $1"
}
failures=0
expect() {
  if [ "$2" != "$3" ]; then
    printf 'FALHOU: %s\n  esperado: %s\n  lido:     %s\n' "$1" "$(tr '\n' ' ' <<<"$2")" "$(tr '\n' ' ' <<<"$3")" >&2
    failures=$((failures + 1))
  fi
}

number=00000001
day=$(rows "SELECT Data FROM NavlorMov")
[ "$day" = "$today_before" ] || [ "$day" = "$today_after" ] || expect "a data do documento" "$today_before" "$day"
ano=${day:0:4}

expect "as linhas do documento" \
  "$(printf '001|1200.50|1350.00|FA|%s|%s\n002|80.25|95.75|FA|%s|%s' "$number" "$ano" "$number" "$ano")" \
  "$(rows "SELECT Codigo, Despesa, Receita, Tipo, Numero, Ano FROM NavlorMovItem ORDER BY NumRegisto")"
# The totals of the lines, in cents.
expect "os totais das despesas e das receitas" "1280.75 1445.75" \
  "$(rows "SELECT Despesa, Receita FROM NavlorMovItem" | awk -F'|' '
      function cents(v) { split(v, p, "."); return p[1] * 100 + p[2] }
      { d += cents($1); r += cents($2) }
      END { printf "%d.%02d %d.%02d", d / 100, d % 100, r / 100, r % 100 }')"
expect "o documento encerrado" "1|00001|FA|$number|$ano|$day|2500.00|1445.75|DA|$number|$ano" \
  "$(rows "SELECT Cliente, Navio, Tipo, Numero, Ano, Data, Adiantamento, Valor, Tipo_MovNavio, Num_MovNavio, \
           Ano_MovNavio FROM NavlorMov")"
expect "o lançamento no navio" "00001|DA|$number|$ano|$day|1445.75|1" \
  "$(rows "SELECT Navio, Tipo, Numero, Ano, Data, Total, HashControl FROM NavlorMovNavios")"
expect "o documento do cliente" "1|FA|$number|$ano|$day|1445.75|1445.75|1" \
  "$(rows "SELECT Codigo, Tipo, Numero, Ano, Data, TotalDoc, SaldoDoc, HashControl FROM MovCliente")"

# Each signature against the text the program signs: date; date and time of
# the signing; type year/number; total with two decimals; the signature
# before it in the chain (none: each is the first of its type and year).
signature() {
  local table=$1 total=$2 what=$3 row data stamp type num amount hash
  row=$(rows "SELECT Data, DataSys, Tipo, Numero, $total, Hash FROM $table")
  IFS='|' read -r data stamp type num amount hash <<<"$row"
  if [ -z "$hash" ]; then
    expect "a assinatura de $what" "(assinado)" "(sem assinatura)"
    return
  fi
  printf '%s;%s;%s %s/%s;%s;' "$data" "$stamp" "$type" "${data:0:4}" "$num" "$amount" >"$work/$table.txt"
  printf '%s' "$hash" | base64 -d >"$work/$table.sig" 2>/dev/null \
    || { expect "a assinatura de $what em base64" "$hash" "(não é base64)"; return; }
  openssl dgst -sha1 -verify "$work/public.pem" -signature "$work/$table.sig" "$work/$table.txt" >"$work/verify.log" 2>&1 \
    || expect "a assinatura de $what sobre \"$(cat "$work/$table.txt")\"" "Verified OK" "$(cat "$work/verify.log")"
}
signature NavlorMovNavios Total "NavlorMovNavios (o lançamento no navio)"
signature MovCliente TotalDoc "MovCliente (o documento do cliente)"

# The exported document shows the lines' amounts, the total and the advance
# as its layout formats them (the layout prints no total of the expenses).
if [ -f "$work/pdf/Factura.pdf" ]; then
  pdftotext "$work/pdf/Factura.pdf" "$work/document.txt" || fail "pdftotext"
  missing=""
  for shown in "1.200,50" "1.350,00" "80,25" "95,75" "1.445,75" "2.500,00"; do
    grep -qF -- "$shown" "$work/document.txt" || missing+=" $shown"
  done
  if [ -n "$missing" ]; then
    printf 'FALHOU: o PDF não mostra%s\n  texto: %s\n' "$missing" "$(tr -s '\n' ' ' <"$work/document.txt")" >&2
    failures=$((failures + 1))
  fi
else
  expect "o PDF exportado" "Factura.pdf" "$(ls -A "$work/pdf")"
fi

[ "$failures" -eq 0 ] || fail "$failures verificações"
echo "ok: linhas, totais, adiantamento, assinaturas e PDF ($((SECONDS - started)) s)"
