#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster on
# 127.0.0.1 and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${WK_TEST_BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

pgroot=$(mktemp -d /tmp/wk-pg.XXXXXX)
chmod 755 "$pgroot"
cleanup() { ./scripts/pg-test-cluster.sh stop "$pgroot/cluster" || true; rm -rf "$pgroot"; }
trap cleanup EXIT
eval "$(./scripts/pg-test-cluster.sh start "$pgroot/cluster")"
# Data tests treat a missing PostgreSQL as a failure, not a skip, from here on.
export WK_TEST_PG_REQUIRED=1

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
