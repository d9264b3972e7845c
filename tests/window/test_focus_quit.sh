#!/usr/bin/env bash
# Switching to another window during play saves and quits with code 0: the
# game runs on until a second window, opened by this test, takes the focus.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
enter_play
xmessage -geometry +700+600 "another window" >/dev/null 2>&1 &
OTHER_PID=$!
other=""
for i in $(seq 1 50); do
  other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "the second window did not appear"
sleep 1
still_running || fail "the game ended before the focus changed: $(cat "$RUN/game.out")"
xdotool windowfocus "$other"
wait_for_exit 10
kill "$OTHER_PID" 2>/dev/null
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after the focus change: $(cat "$RUN/game.out")"
[ -s "$RUN/gamedata/worldinfo.dat" ] || fail "no gamedata/worldinfo.dat"
echo "focus: switching away ended the game with 0"
