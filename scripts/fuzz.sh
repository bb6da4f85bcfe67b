#!/usr/bin/env bash
# Fuzzes the program's readers of outside bytes (the targets of tests/fuzz).
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# Builds the targets with clang under libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own (build-fuzz, or
# WK_FUZZ_BUILD_DIR), then runs each target (or the one named) for SECONDS
# (600 by default) from its committed corpus, tests/fuzz/corpus/<target>.
# The inputs that reach new code are merged into that corpus at the end of
# each run (libFuzzer's -merge=1, which keeps only what adds coverage).
# A crash, a leak, a sanitizer report or an input that takes over one second
# stops the target; the input is left in <build>/findings/<target>/ and the
# script ends with an error after the remaining targets have run.
#
# WK_FUZZ_JOBS=N runs N fuzzing processes per target (libFuzzer's -fork=N);
# WK_FUZZ_RUNS=N stops a target after N executions instead of at SECONDS;
# WK_FUZZ_MAX_LEN=N lets inputs grow to N bytes (65536 by default), for
# targets whose inputs are whole files.
# Not part of ./test.sh, which replays every corpus in the ordinary build.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-600}
build=${WK_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${WK_FUZZ_JOBS:-1}
max_len=${WK_FUZZ_MAX_LEN:-65536}

./scripts/install-deps.sh --fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DWK_FUZZ=ON >/dev/null

if [ "$target" = "all" ]; then
  targets=$(sed -n 's/^wk_add_fuzz_target(\([a-z0-9_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt)
else
  targets=$target
fi

status=0
for t in $targets; do
  corpus=tests/fuzz/corpus/$t
  if [ ! -d "$corpus" ]; then
    echo "fuzz.sh: no target $t (no folder $corpus)" >&2
    exit 2
  fi
  cmake --build "$build" --target "fuzz_$t" -j "$(nproc)"
  found="$build/new/$t"
  findings="$build/findings/$t"
  mkdir -p "$found" "$findings"
  limits=(-max_total_time="$seconds")
  if [ -n "${WK_FUZZ_RUNS:-}" ]; then limits=(-runs="$WK_FUZZ_RUNS"); fi
  parallel=()
  if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); fi
  echo "== $t: ${limits[*]} ${parallel[*]}"
  # Qt's own allocations at exit are not the program's leaks; none of Qt is
  # instrumented, so its reports would only be noise.
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      QT_QPA_PLATFORM=offscreen \
      "$build/tests/fuzz/fuzz_$t" "${limits[@]}" "${parallel[@]}" -timeout=1 -rss_limit_mb=2048 \
        -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" "$found" "$corpus"; then
    echo "fuzz.sh: $t stopped on a finding; see $findings" >&2
    status=1
  fi
  "$build/tests/fuzz/fuzz_$t" -merge=1 "$corpus" "$found" 2>&1 | tail -n 2
  rm -rf "$found"
done
exit "$status"
