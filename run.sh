#!/usr/bin/env bash
# Installs what is missing, builds the program (Release), creates the demo
# company on the embedded server when there is none (or upgrades it to this
# version), gives it the demo set (shipowners, ships, items) when it has no
# shipowner, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=build-release
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWK_BUILD_TESTS=OFF -DWK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target WKelmNavlor

PROGRAM="$BUILD_DIR/src/app/WKelmNavlor"

# The demo signing key: a 1024-bit RSA key made by OpenSSL, turned into the
# eight base64 lines the program takes (scripts/signing-key-lines.sh). It only
# ever goes through pipes into --admin set-signing-key, which writes it 0600
# to the key file in force; it is never printed. An existing key file is left
# as it is (the key made then is dropped unread). It comes first: the demo
# company signs its documents from the start.
"$PROGRAM" --admin set-signing-key --if-missing \
  < <(openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 2>/dev/null \
        | ./scripts/signing-key-lines.sh 2>/dev/null)

# Demo company 0001 on the embedded server "(local)", made by this account,
# with the SQL login SUPERVISOR (password WK_DEMO_PASSWORD, "Demo2026" unless set).
# A new one starts with the demo set: this edition edits no shipowners, they
# come from the family's commercial program's Clientes.
printf '%s\n' "${WK_DEMO_PASSWORD:-Demo2026}" | "$PROGRAM" --admin create-company \
  --server "(local)" --code 0001 --name "Agência de Navegação Demonstração" \
  --year "$(date +%Y)" --if-missing --demo

# The demo company brought to this program's version (nothing is done when it
# is current already).
"$PROGRAM" --admin upgrade-companies --server "(local)" --code 0001

# A demo company made before the demo set, still without shipowners, gets it
# now (ships and items only where their codes are missing); one with
# shipowners is left as it is (said on standard output, not shown here: a
# new demo company has its set already). Failures still show.
"$PROGRAM" --admin add-demo-data --server "(local)" --code 0001 >/dev/null

# The embedded server in the server list the company selection reads, with the
# login SUPERVISOR (its password kept enciphered in the user's settings).
printf '%s\n' "${WK_DEMO_PASSWORD:-Demo2026}" | "$PROGRAM" --admin add-server \
  --server "(local)" --login SUPERVISOR --if-missing

exec "$PROGRAM" "$@"
