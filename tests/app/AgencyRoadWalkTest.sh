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
started=$SECONDS

# shellcheck source=SCRIPTDIR/WalkSupport.sh
. "$(dirname "${BASH_SOURCE[0]}")/WalkSupport.sh"

set_up_walk wk-agency-walk openssl pdftotext basenc
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR" "$work/pdf"

# The signing key: a 1024-bit RSA key made by OpenSSL, kept here as PEM for
# the checks, and given to the program as run.sh gives it: the eight base64
# lines of scripts/signing-key-lines.sh.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out "$work/key.pem" 2>/dev/null \
  || fail "a chave não foi feita"
openssl pkey -in "$work/key.pem" -pubout -out "$work/public.pem" || fail "a parte pública da chave"
KEY_LINES="$(dirname "${BASH_SOURCE[0]}")/../../scripts/signing-key-lines.sh"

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
"$KEY_LINES" <"$work/key.pem" | admin set-signing-key --if-missing

# Types an amount as a person does and leaves the box with Enter.
amount() {
  type_text "$1" "$2"
  keys "$1" Return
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
start

# The selection's Enter chooses the company; the supervisor logs in with the
# keyboard alone.
login=$(choose_company)
log_in "$login" SUPERVISOR "$PASSWORD"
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
escape_to_end "$login"
ended "documento escrito, encerrado e exportado ($((SECONDS - started)) s)"
today_after=$(date +%F)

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
