#!/usr/bin/env bash
# Installs what is needed, builds, and opens the game's menus in a window (Ravelin, the lobby,
# starts the matches set up there); with options, starts that match at once.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh normal
mkdir -p build/gamedata
# Without options: the game's menus, in a window. With options, they go to Ravelin after these:
# a whole round of the first course, holes 1 to 18, at the beginner's level (the gauge runs slowly,
# the margins for a clean hit are wide and the screen shows each step of a swing); later options
# override them (--level 0 is the hardest).
if [ "$#" -eq 0 ]; then
  exec build/bin/Ravelin --data build/gamedata --windowed
fi
exec build/bin/Ravelin --data build/gamedata --players Player1 --first-hole 1 --last-hole 18 --level 2 \
  --windowed "$@"
