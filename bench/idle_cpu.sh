#!/usr/bin/env bash
# Processor time of the game standing idle: the real binary in a private Xvfb,
# measured over 10 s of play with no input (and 3 s on each front-end screen), as per cent of one core (user and
# system time of the game's process, all its threads).
#   bench/idle_cpu.sh [build/2871 [build/2871.dat]]
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/2871}
datafile=${2:-$root/build/2871.dat}
seconds=${IDLE_SECONDS:-10}
. "$root/tests/window/lib.sh" "$game" "$datafile" "$(mktemp -d /tmp/game2871-bench-XXXXXX)"

# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }

start_xvfb
start_game
wait_for_window
sleep 1
printf 'title screen: %s %% of a core\n' "$(cpu_percent 3)"
send_key 0
sleep 0.5
printf 'story screen: %s %% of a core\n' "$(cpu_percent 3)"
send_key space
sleep 0.5
printf 'character creation: %s %% of a core\n' "$(cpu_percent 3)"
send_key Return
sleep 2  # past the start zone and the first full frames
hz=$(getconf CLK_TCK)
t0=$(cpu_ticks)
w0=$(date +%s.%N)
sleep "$seconds"
t1=$(cpu_ticks)
w1=$(date +%s.%N)
still_running || fail "the game ended during the measurement: $(cat "$RUN/game.out")"
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$w0" -v b="$w1" \
  'BEGIN{printf "idle: %.2f %% of a core over %.1f s\n", 100 * t / hz / (b - a), b - a}'
send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC"
