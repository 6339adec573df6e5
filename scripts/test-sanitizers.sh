#!/usr/bin/env bash
# Builds the program and its test programs with the compiler's run-time
# checkers and runs the tests: AddressSanitizer with UndefinedBehaviorSanitizer
# in build-asan/ (the program, the window library and every test program),
# ThreadSanitizer in build-tsan/ (the core and platform tests, where the kill
# waiter, the event queue, the exec-event reader and the fetches run threads).
# Any report fails the run, also one from a process that a test started and
# whose exit status it does not look at: each checker writes its reports to
# files below the build folder, and a report file left there is a failure.
#
#   scripts/test-sanitizers.sh [asan|tsan]...   (default: both)
#
# QR_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QR_JOBS:-$(nproc)}
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(asan tsan)

scripts/setup.sh --packages-only

# -O1 with line tables: reports name file and line, and the build stays
# quick. Every check stops the program at its first report.
common_flags="-O1 -g1 -fno-omit-frame-pointer"
declare -A sanitize=(
  [asan]="-fsanitize=address,undefined -fno-sanitize-recover=all"
  [tsan]="-fsanitize=thread"
)
# What each build makes (and so runs); the benchmarks are not built.
declare -A targets=(
  [asan]="quietreaper quietreaper_ui platform_tests core_tests ui_tests"
  [tsan]="platform_tests core_tests"
)

run_kind() {
  local kind=$1 dir=$root/build-$kind
  local flags="$common_flags ${sanitize[$kind]}"
  local start=$SECONDS status=0
  # The options hold for the build too: it runs the test programs to list
  # their tests (the window tests' listing starts the toolkit, which keeps
  # its allocations to the end, so the listing runs without the leak checker).
  local reports=$dir/sanitizer-reports
  rm -rf "$reports"
  mkdir -p "$reports"
  local supp=$root/scripts/sanitizers
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan:log_exe_name=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan:log_exe_name=1"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan:log_exe_name=1:suppressions=$supp/tsan.supp"

  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="${sanitize[$kind]}" \
    -DCMAKE_SHARED_LINKER_FLAGS="${sanitize[$kind]}" \
    -DCMAKE_MODULE_LINKER_FLAGS="${sanitize[$kind]}" >/dev/null || return 1
  # shellcheck disable=SC2086
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" cmake --build "$dir" -j "$jobs" --target ${targets[$kind]} || status=1
  echo "== sanitizers: $kind build took $((SECONDS - start)) s"

  start=$SECONDS
  # The Windows cross-compile check is no sanitizer's; a test program that
  # this build leaves out stands in ctest's list as NAME_NOT_BUILT.
  # The Windows cross-compile and the installed tree (manual page and all)
  # are not built here; they check no code of the program's own.
  local skip='^WindowsBuild\.|^Packaging\.|_NOT_BUILT$'
  (cd "$dir" && ctest -j "$jobs" --timeout 300 --output-on-failure -LE '^window$' -E "$skip") || status=1
  # The window tests, and the windowed program they start, load the web
  # engine, whose script heap is never freed and whose threads the leak
  # checker cannot stop (it ends with a fatal error of its own): they run
  # with every check but the leak checker.
  if [ "$kind" = asan ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
      bash -c 'cd "$1" && ctest -j "$2" --timeout 300 --output-on-failure -L "^window$" -E "$3"' \
      _ "$dir" "$jobs" "$skip" || status=1
  fi
  echo "== sanitizers: $kind tests took $((SECONDS - start)) s"
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS

  if compgen -G "$reports/*" >/dev/null; then
    echo "== sanitizers: $kind reports:" >&2
    for f in "$reports"/*; do
      echo "---- $f" >&2
      cat "$f" >&2
    done
    status=1
  fi
  return $status
}

overall=0
for kind in "${kinds[@]}"; do
  [ -n "${sanitize[$kind]:-}" ] || { echo "unknown checker: $kind (asan or tsan)" >&2; exit 2; }
  run_kind "$kind" || overall=1
done
exit $overall
