#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer programs in fuzz/ with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for CONVOY_FUZZ_SECONDS (30 by default) on a copy of its seed corpus. Fails if any
# of them finds a crash, a leak, undefined behaviour, a runaway allocation or an input that hangs;
# the input that did it is kept in build/fuzz/findings/<program>/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh test
seconds="${CONVOY_FUZZ_SECONDS:-30}"
build=build/fuzz
jobs="$(nproc)"
jobs=$((jobs > 6 ? 6 : jobs))
targets=(fuzz_saved_record fuzz_content_loader fuzz_script_reader)

# CMake has no C sources to build, so it would warn that the C compiler named here goes unused.
cmake -S . -B "$build" --no-warn-unused-cli -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONVOY_FUZZ=ON -DCONVOY_TESTS=OFF -DCONVOY_BENCH=OFF >/dev/null
cmake --build "$build" --target convoy_fuzz -j "$jobs"

# Leaks count as findings; UB already stops the run (-fno-sanitize-recover).
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for target in "${targets[@]}"; do
  # The fuzzer adds what it learns to the corpus it runs on: a copy in the build folder, so the
  # seeds in fuzz/corpus stay as they are and later runs here start from what earlier ones found.
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp fuzz/corpus/"$target"/* "$corpus"/

  # The game logs a line for many bad inputs, so stderr is closed (-close_fd_mask=2); libFuzzer,
  # the sanitizers and the programs' own reports still reach the log.
  log="$build/logs/$target.log"
  mkdir -p "$(dirname "$log")"
  echo "-- $target: ${seconds} s (log: $log)"
  if "$build/fuzz/$target" "$corpus" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=10 \
    -dict="fuzz/dict/$target.dict" -artifact_prefix="$findings/" -close_fd_mask=2 \
    -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^(Done|stat::(average_exec_per_sec|new_units_added|peak_rss_mb))' "$log" || true
  else
    # Everything but the progress lines and the dictionary libFuzzer recommends: the report.
    grep -vE '^(#[0-9]+|".*" # Uses: [0-9]+$)' "$log" || true
    failed+=("$target")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz.sh: found faults in: ${failed[*]}; the inputs are in $build/findings/." >&2
  echo "Run one again by hand to see it: $build/fuzz/<program> $build/findings/<program>/<file>" >&2
  exit 1
fi
echo "No fuzz program found a fault in ${seconds} s each."
