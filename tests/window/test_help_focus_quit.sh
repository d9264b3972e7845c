#!/usr/bin/env bash
# Switching to another window while the help screens are open leaves them at
# at once and quits with code 0 through the saving way out.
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

send_key F1
sleep 0.4
screenshot help-focus-open
still_running || fail "the game ended before the focus changed: $(cat "$RUN/game.out")"
greater "$(region_mean help-focus-open 50 20 560 109 r)" 0.1 || fail "help is not open"

xdotool windowfocus "$other"
wait_for_exit 10
kill "$OTHER_PID" 2>/dev/null
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after the focus change in help: $(cat "$RUN/game.out")"
echo "help: switching away in help ended the game with 0"
