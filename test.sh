#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL cluster on
# 127.0.0.1 and runs the whole test suite. Exits non-zero on any failure.
# At the end it prints the build and test times and the ten slowest tests.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${WK_TEST_BUILD_DIR:-build}
JOBS=$(nproc)
started=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
built=$(date +%s)

runroot=$(mktemp -d /tmp/wk-test-run.XXXXXX)
chmod 755 "$runroot"
cleanup() {
  ./scripts/pg-test-cluster.sh stop "$runroot/cluster" || true
  ./scripts/pg-test-cluster.sh stop "$runroot/listing" || true
  rm -rf "$runroot"
}
trap cleanup EXIT
eval "$(./scripts/pg-test-cluster.sh start "$runroot/cluster")"
# A second cluster for the tests that list every company of their server (the
# company selection, the upgrade of every company): they run there one at a
# time, apart from the tests that make and drop companies all the while
# (wk_add_test's LISTS_COMPANIES).
eval "$(./scripts/pg-test-cluster.sh start "$runroot/listing" | sed 's/WK_TEST_PG_/WK_TEST_PG_LISTING_/')"
# Data tests treat a missing PostgreSQL as a failure, not a skip, from here on.
export WK_TEST_PG_REQUIRED=1
# The company every company test copies is made once in this run (see
# tests/support/CompanyTemplate.h).
mkdir -m 700 "$runroot/templates"
export WK_TEST_TEMPLATE_DIR="$runroot/templates"

# Twice as many tests as cores: many wait on PostgreSQL or on processes of
# their own (CUPS, SMTP, the program under Xvfb).
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j $((JOBS * 2)) --output-junit "$runroot/junit.xml" "$@" || status=$?
finished=$(date +%s)

minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
echo
echo "Build: $(minutes $((built - started)))   Tests: $(minutes $((finished - built)))   ($JOBS cores)"
if [ -s "$runroot/junit.xml" ]; then
  echo "Slowest tests:"
  python3 - "$runroot/junit.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
cases = [(float(c.get("time", 0)), c.get("name")) for c in ET.parse(sys.argv[1]).iter("testcase")]
for seconds, name in sorted(cases, reverse=True)[:10]:
    print(f"  {seconds:7.1f} s  {name}")
PY
fi
exit "$status"
