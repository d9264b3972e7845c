#!/usr/bin/env bash
# A short session: the cursor follows the mouse inside the window, clicks and
# keys are taken without ending the game, Z turns slow motion on and the
# status bar says so, and ESC still quits with code 0.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
enter_play
sleep 1

# The pointer stays inside the game's window: leaving it would move the focus.
for spot in "100 100" "320 200" "635 200" "300 440" "150 420" "100 100"; do
  xdotool mousemove $spot
  sleep 0.15
  xdotool click 1
  sleep 0.15
done
xdotool mousemove 100 100
sleep 0.5
still_running || fail "the game ended during clicks: $(cat "$RUN/game.out")"
screenshot session-cursor
# The cursor is white with a black outline, drawn with its tip at the pointer.
greater "$(region_mean session-cursor 100 100 10 10)" 0.15 || fail "no cursor at the pointer"

[ "$(region_mean session-cursor 198 470 12 8 g)" = "$(region_mean session-cursor 198 470 12 8 r)" ] &&
  fail "the slow-motion state is not shown"
send_key z
sleep 0.5
screenshot session-slow-motion
green=$(region_mean session-slow-motion 198 470 12 8 g)
red=$(region_mean session-slow-motion 198 470 12 8 r)
greater "$green" "$red" || fail "slow motion is not shown as on (green $green, red $red)"
for k in Up Up Left Right Down; do send_key "$k" 0.1; done
still_running || fail "the game ended during key presses: $(cat "$RUN/game.out")"

send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
echo "played session: cursor, clicks, slow motion and ESC as expected"
