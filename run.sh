#!/usr/bin/env bash
# Installs what is missing, builds the program (Release), creates the demo
# company on the embedded server when there is none (or upgrades it to this
# version), and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=build-release
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWK_BUILD_TESTS=OFF -DWK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target WKelmNavlor

PROGRAM="$BUILD_DIR/src/app/WKelmNavlor"

# Demo company 0001 on the embedded server "(local)", made by this account,
# with the SQL login SUPERVISOR (password WK_DEMO_PASSWORD, "Demo2026" unless set).
printf '%s\n' "${WK_DEMO_PASSWORD:-Demo2026}" | "$PROGRAM" --admin create-company \
  --server "(local)" --code 0001 --name "Agência de Navegação Demonstração" \
  --year "$(date +%Y)" --if-missing

# The demo company brought to this program's version (nothing is done when it
# is current already).
"$PROGRAM" --admin upgrade-companies --server "(local)" --code 0001

# The embedded server in the server list the company selection reads, with the
# login SUPERVISOR (its password kept enciphered in the user's settings).
printf '%s\n' "${WK_DEMO_PASSWORD:-Demo2026}" | "$PROGRAM" --admin add-server \
  --server "(local)" --login SUPERVISOR --if-missing

exec "$PROGRAM" "$@"
