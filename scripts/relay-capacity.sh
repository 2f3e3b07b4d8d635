#!/usr/bin/env bash
# Capacity of one relay on one core: starts `Ravelin --relay` on CPU 0 and the load tool on CPU 1,
# which holds simulated matches through it on loopback and prints what the relay forwarded, its
# share of the core and its memory per match.
#   scripts/relay-capacity.sh [MATCHES [RATE [SECONDS [PLAYERS]]]]   (defaults 500 5 10 4)
# RATE is frames per second per link and direction (a real match sends a few: keep-alives every
# 2 s, shots, aims and chat). Build first: cmake --build build --target Ravelin relayload
set -euo pipefail
cd "$(dirname "$0")/.."
matches=${1:-500} rate=${2:-5} seconds=${3:-10} players=${4:-4}
out=$(mktemp)
taskset -c 0 build/bin/Ravelin --relay --port 0 >"$out" 2>/dev/null &
relay=$!
trap 'kill -INT $relay 2>/dev/null; wait $relay 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 50); do grep -q '"relaying"' "$out" && break; sleep 0.1; done
port=$(grep -o '"port":[0-9]*' "$out" | head -1 | cut -d: -f2)
taskset -c 1 build/bin/relayload --relay "127.0.0.1:$port" --pid "$relay" --matches "$matches" \
  --players "$players" --rate "$rate" --seconds "$seconds"
