#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds and runs every test: the normal build, both
# packages (built, then installed and removed in a temporary HOME), the sanitizer build, the 3D
# device's tests under ThreadSanitizer, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's wall time and the processor time its commands used, printed at the end of the run
# (also when a stage fails), so that the command's share of CI's time limit stays visible. The
# processor time hardly depends on what else the machine runs: on an idle machine a stage that
# keeps both cores busy takes about half of it.
stage_names=()
stage_seconds=()
stage_cpu=()
stage_started=$SECONDS
cpu_started=0
cpu_file=$(mktemp)
# Sets cpu_now to the whole seconds of user and system time used so far by this script's finished
# children. The builtin runs in this shell (a command substitution would report a fresh subshell's).
read_children_cpu() {
  times >"$cpu_file"
  cpu_now=$(sed -n 2p "$cpu_file" | awk '{
    total = 0
    for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
    printf "%d\n", total }')
}
end_stage() {
  read_children_cpu
  stage_seconds+=($((SECONDS - stage_started)))
  stage_cpu+=($((cpu_now - cpu_started)))
  cpu_started=$cpu_now
}
stage() {
  if [ "${#stage_names[@]}" -gt 0 ]; then end_stage; fi
  stage_names+=("$1")
  stage_started=$SECONDS
  echo "== $1"
}
report_stages() {
  local status=$?
  end_stage
  echo "== stage times (wall, processor)"
  for i in "${!stage_names[@]}"; do
    printf '%6ds %6ds  %s\n' "${stage_seconds[$i]}" "${stage_cpu[$i]}" "${stage_names[$i]}"
  done
  printf '%6ds %6ds  total\n' "$SECONDS" "$cpu_now"
  rm -f "$cpu_file"
  return $status
}
trap report_stages EXIT

stage "packages needed"
./scripts/install-deps.sh

stage "formatting"
./scripts/check-format.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

stage "normal build"
./scripts/build.sh normal
stage "normal tests"
(cd build && ctest --output-on-failure -j "$(nproc)")
stage "error box on a plain X server"
./scripts/check-error-box.sh build/bin/Brightlea

stage "packages"
./scripts/package.sh build
./tests/installer/package_test.sh build

stage "sanitizer build"
./scripts/build.sh sanitize
stage "sanitizer tests"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$(nproc)")

stage "thread sanitizer build"
./scripts/build.sh tsan
stage "thread sanitizer: the 3D device's tests"
# The device's test suites, read from its test files so that new ones join by themselves.
device_suites=$(grep -ohE '^TEST(_F)?\([A-Za-z0-9_]+' tests/platform/device3d/*.cpp | sed -E 's/^TEST(_F)?\(//' |
  sort -u | sed 's/$/.*/' | paste -sd:)
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/test_platform --gtest_filter="$device_suites" --gtest_brief=1

stage "fuzz build"
./scripts/build.sh fuzz
stage "fuzz runs"
./scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
