#!/usr/bin/env bash
# The instant bot's cost counted in instructions rather than time: a shared or virtual machine's
# timings drift by a tenth from run to run, an instruction count does not, so two builds can be
# compared on a busy machine. The runner plays ROUNDS planned rounds of each level of FOLDER
# (default: level_16 alone) under valgrind's callgrind, with seed 7 and one worker, and the
# instructions of the runner and its worker (the one that played the rounds) are printed.
#
#   bench/bot_instructions.sh [RUNNER] [ROUNDS] [FOLDER]
#
# RUNNER is the level test runner measured (default build/release/tools/leveltools/tillbrook_leveltest).
set -euo pipefail
cd "$(dirname "$0")/.."
runner=${1:-build/release/tools/leveltools/tillbrook_leveltest}
rounds=${2:-200}
folder=${3:-}
command -v valgrind >/dev/null || { echo "bot_instructions: valgrind is needed (Debian: valgrind)" >&2; exit 2; }
[ -x "$runner" ] || { echo "bot_instructions: no runner at $runner (cmake --preset release && cmake --build build/release --target tillbrook_leveltest)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$folder" ]; then
  folder=$work/levels
  mkdir -p "$folder"
  cp assets/levels/level_16.json "$folder/"
fi
valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" \
  "$runner" "$folder" --iterations "$rounds" --seed 7 --jobs 1 --quiet > /dev/null 2> "$work/log" ||
  { cat "$work/log" >&2; exit 1; }
total=0
rounds_ir=0
for f in "$work"/cg.*; do
  n=$(awk '/^summary:/ {print $2}' "$f")
  total=$((total + n))
  # The worker's file is the one whose profile holds the bot's rounds.
  if grep -q 'BotManager::StartNext' "$f"; then rounds_ir=$n; fi
done
echo "instructions: $total (the worker that played the rounds: $rounds_ir)"
