#!/usr/bin/env bash
# Computer golfers of every level play ROUNDS headless rounds of each bundled course alone, at the
# hardest game level, and the table shows per level and course: rounds, average strokes and against
# par, fairways hit, greens in regulation, putts per hole, penalty strokes per round, holes ended at
# the stroke limit and the planner's processor time per shot (median and 95th percentile, one core).
#   scripts/bench-golfers.sh [ROUNDS] [LEVELS] [COURSES]    e.g. scripts/bench-golfers.sh 10 "pro amateur" 1
# It needs build/bin/golfround and build/gamedata (cmake --build build --target golfround gamedata).
# One golfround runs at a time: it keeps one core busy.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
levels=${2:-"pro amateur rookie"}
courses=${3:-"1 2"}
data=$(pwd)/build/gamedata
header=--header
for level in $levels; do
  for course in $courses; do
    build/bin/golfround "$data" --course "$course" --level "$level" --rounds "$rounds" $header 2> /dev/null
    header=
  done
done
