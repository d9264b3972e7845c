#!/usr/bin/env bash
# The game starts in a 640x480 window, draws the play field around the player
# and the status labels, keeps running until told, and quits with code 0 on
# ESC, leaving its world key behind.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
enter_play
[ "$(window_size)" = "640x480" ] || fail "window is $(window_size), not 640x480"
sleep 1.5
still_running || fail "the game ended by itself: $(cat "$RUN/game.out")"
screenshot startup
# The play field around the player is drawn; what lies beyond his sight is black.
# (The player's own glyph lights about 1.3 percent of this square.)
greater "$(region_lit startup 280 160 80 80)" 0.025 || fail "nothing drawn around the player"
[ "$(region_mean startup 0 0 80 80)" = "0" ] || fail "the unseen corner is not black"
# The status labels stand in dark green at the left of the status bar.
green=$(region_mean startup 120 405 90 60 g)
red=$(region_mean startup 120 405 90 60 r)
greater "$green" 0.05 || fail "no status labels (green mean $green)"
greater "$green" "$(awk -v r="$red" 'BEGIN{print r * 4}')" || fail "the labels are not green"
send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
[ -s "$RUN/gamedata/worldinfo.dat" ] || fail "no gamedata/worldinfo.dat"
# The terminal holds at most one line, ours (there is no sound card here).
[ "$(wc -l <"$RUN/game.out")" -le 1 ] || fail "the terminal shows more than one line: $(cat "$RUN/game.out")"
if [ -s "$RUN/game.out" ]; then
  grep -q "^2871: " "$RUN/game.out" || fail "a line not of ours: $(cat "$RUN/game.out")"
fi
echo "startup: window 640x480, ESC quit with 0, world key written, at most one line of ours"
