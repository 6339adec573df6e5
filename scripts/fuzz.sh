#!/usr/bin/env bash
# Builds the parsers' fuzz targets (fuzz/, clang with libFuzzer and the
# address and undefined-behaviour checks) in build-fuzz/ and runs each for
# SECONDS (default 60), starting from its seeds in fuzz/corpus/TARGET. New
# inputs the fuzzer finds stay in build-fuzz/corpus/TARGET; an input that
# crashes, hangs (10 s) or breaks a target's property is kept as
# build-fuzz/artifacts/TARGET-crash-... and fails the run.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# QR_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${QR_JOBS:-$(nproc)}
dir=$PWD/build-fuzz

scripts/setup.sh --packages-only

start=$SECONDS
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DFUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_targets
echo "== fuzz: build took $((SECONDS - start)) s"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=()
mkdir -p "$dir/artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$target"
  echo "== fuzz: $target for $seconds s"
  # -fork would lose the input of a hang: one process, its first corpus
  # folder (written to) in build-fuzz, the seeds read from the tree.
  if ! "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
      "$dir/corpus/$target" "fuzz/corpus/$target" > "$dir/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$dir/$target.log" >&2
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$dir/$target.log" | tail -n 2 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzz: failed: ${failed[*]} (inputs in $dir/artifacts)" >&2
  exit 1
fi
echo "== fuzz: ${#targets[@]} targets ran $seconds s each without a finding"
