#!/usr/bin/env bash
# The game's window at rest costs next to nothing: this measures it. Under Xvfb, the game sits 20 s
# on the map and then 20 s in a round, and the CPU it used (utime + stime from /proc) is printed as
# a share of one core beside the goal.
#
#   bench/idle_cpu.sh [GAME] [PREPARER]
#
# IDLE_DISPLAY picks the X display number (default: a random one from :90 to :139), IDLE_SECONDS the
# length of each measurement (default 20).
# GAME is the build measured (default build/release/src/tillbrook). PREPARER is a build with the
# developer tools (default build/dev/src/tillbrook): it plays the first rounds headless, so that the
# window opens on the map of a returning player. The round is started by taps on a 540x960 window.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/src/tillbrook}
preparer=${2:-build/dev/src/tillbrook}
seconds=${IDLE_SECONDS:-20}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is needed (Debian: xvfb, xdotool)" >&2; exit 2; }
done
[ -x "$game" ] || { echo "idle_cpu: no game at $game (./run bench builds it)" >&2; exit 2; }
[ -x "$preparer" ] || { echo "idle_cpu: no developer build at $preparer (./run test builds it)" >&2; exit 2; }

work=$(mktemp -d)
display=${IDLE_DISPLAY:-:$((90 + RANDOM % 50))}
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$preparer" --headless --seed 7 --autoplay 3 --data-dir "$work/data" >"$work/prepare.log" 2>&1 ||
  { echo "idle_cpu: the preparing rounds failed (see below)" >&2; tail -5 "$work/prepare.log" >&2; exit 1; }
Xvfb "$display" -screen 0 540x960x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
measure() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%-22s %5.1f %% of a core (goal < 2 %%)\n", what, 100 * t / hz / s }'
}
tap() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; sleep "${3:-2}"; }

sleep 8                 # start-up and the map's first show
tap 270 615 3           # the prepared player reached a status level: collect its reward
tap 484 265 3           # and close the status dialog, leaving the map
measure "at rest on the map"
tap 270 870 3 # the map's play button opens the level start
tap 420 510   # the bet lesson points at its button
tap 270 660 10 # play
measure "at rest in a round"
