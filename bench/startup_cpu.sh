#!/usr/bin/env bash
# What a headless start costs, measured from outside: the release game is started headless over a
# fresh data folder (and then over the folder it left, as a returning player) RUNS times, and the
# medians are printed beside their goals: the CPU of the whole process (every thread) at the first
# screen and at start-up complete, as the game reports them, the CPU the process used in all, and
# the exit's time (from the line the game prints once start-up is complete to the end of the
# process, as its parent sees it).
#
#   bench/startup_cpu.sh [GAME]
#
# GAME is the build measured (default build/release/src/tillbrook); RUNS the number of starts of
# each kind (default 9). The machine's load is printed with the figures: on a loaded machine CPU
# times grow too.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/src/tillbrook}
[ -x "$game" ] || { echo "startup_cpu: no game at $game (./run bench builds it)" >&2; exit 2; }
exec python3 - "$game" "${RUNS:-9}" <<'EOF'
import os, re, resource, shutil, statistics, subprocess, sys, tempfile, time

game, runs = sys.argv[1], int(sys.argv[2])
done = re.compile(r"^tillbrook: headless run of \d+ frames done")
first = re.compile(r"\(([\d.]+) ms of CPU\)")
complete = re.compile(r"start-up complete after ([\d.]+) ms of CPU")


def start(data):
    proc = subprocess.Popen([game, "--headless", "--data-dir", data], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    seen = None
    figures = {}
    for line in proc.stdout:
        if done.match(line):
            seen = time.monotonic()
            m = first.search(line)
            if m:
                figures["first"] = float(m.group(1))
            m = complete.search(line)
            if m:
                figures["complete"] = float(m.group(1))
    _, status, usage = os.wait4(proc.pid, 0)
    ended = time.monotonic()
    if status != 0 or seen is None:
        sys.exit(f"startup_cpu: {game} failed (status {status})")
    figures["total"] = (usage.ru_utime + usage.ru_stime) * 1000
    figures["exit"] = (ended - seen) * 1000
    return figures


def report(kind, results):
    print(f"{kind} ({len(results)} starts, load {os.getloadavg()[0]:.1f}):")
    rows = [("first", "CPU at the first screen", None), ("complete", "CPU at start-up complete", 60),
            ("total", "CPU of the whole run", None), ("exit", "exit after start-up complete", 50)]
    for key, what, goal in rows:
        values = [r[key] for r in results if key in r]
        if not values:
            print(f"  {what:32} (not reported by this build)")
            continue
        line = f"  {what:32} {statistics.median(values):7.1f} ms (min {min(values):.1f}, max {max(values):.1f})"
        if goal:
            line += f"  goal < {goal} ms"
        print(line)


work = tempfile.mkdtemp(prefix="tillbrook-startup-")
try:
    fresh = []
    for i in range(runs):
        data = os.path.join(work, f"fresh{i}")
        fresh.append(start(data))
    report("a new player", fresh)
    returning = [start(os.path.join(work, "fresh0")) for _ in range(runs)]
    report("a returning player", returning)
finally:
    shutil.rmtree(work, ignore_errors=True)
EOF
