#!/usr/bin/env bash
# The game's window at rest costs next to nothing: this measures it. Under Xvfb, the game sits 20 s
# on the map, 20 s on the map under the level start dialog its play button opens, and then 20 s in
# a round, and the CPU it used (utime + stime from /proc) is printed as a share of one core beside
# the goal; then the game is asked to quit and the time until its process is gone is printed.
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
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$1" -v goal="${2:-2}" \
    'BEGIN { printf "%-34s %5.1f %% of a core (goal < %s %%)\n", what, 100 * t / hz / s, goal }'
}
tap() { DISPLAY=$display xdotool mousemove "$1" "$2" click 1; sleep "${3:-2}"; }

# The map opens with the dialogs the prepared player has earned and those of the day's events;
# the game's log names each one it shows ("dialog: NAME shown"). Each is answered by its taps, in
# the order they came, until none has come for a while; one without an answer here is measured
# over, and named.
answered=0
answer() {
  case "$1" in
    PlayerStatusDialog) tap 270 615 3; tap 484 265 3 ;;  # collect the level's reward, then close
    RewardDialog) tap 270 655 3 ;;                       # collect
    DefaultMissionDialog) tap 270 623 3 ;;               # close
    ChestRewardDialog) tap 270 350 3; tap 270 729 3 ;;   # open the chest, then collect
    LevelStartDialog) tap 420 510; tap 270 660 10 ;;     # the bet lesson points at its button; play
    WheelOfFortuneDialog) tap 427 195 3 ;;               # the full star wheel: later
    *) echo "idle_cpu: no taps known for $1: it stays open" >&2 ;;
  esac
}
settle() {
  local shown
  for _ in $(seq 16); do
    mapfile -t shown < <(sed -n 's/^dialog: \([A-Za-z]*\) shown$/\1/p' "$work/game.log")
    ((${#shown[@]} > answered)) || return 0
    answer "${shown[answered]}"
    answered=$((answered + 1))
    sleep 1
  done
}

sleep 8 # start-up and the map's first show
settle
measure "at rest on the map"
tap 270 870 3 # the map's play button opens the level start
shown=$(grep -c '^dialog: LevelStartDialog shown$' "$work/game.log" || true)
if [ "${shown:-0}" -gt 0 ]; then
  measure "on the map, the level start open" 1
else
  echo "idle_cpu: the play button opened no level start dialog: not measured under a dialog" >&2
fi
settle
measure "at rest in a round"

# The exit: from the request (SIGTERM, which the window library turns into its quit event, as a
# closed window does) to the end of the process.
start_ns=$(date +%s%N)
kill -TERM "$game_pid"
while kill -0 "$game_pid" 2>/dev/null && [ -d "/proc/$game_pid" ] && ! grep -q '^State:.*Z' "/proc/$game_pid/status" 2>/dev/null; do
  sleep 0.002
done
wait "$game_pid" 2>/dev/null || true
game_pid=
awk -v ns=$(($(date +%s%N) - start_ns)) 'BEGIN { printf "%-34s %5.0f ms (goal < 50 ms)\n", "exit after the request", ns / 1e6 }'
echo "(load: $(cut -d' ' -f1-3 /proc/loadavg))"
