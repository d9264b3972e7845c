#!/usr/bin/env bash
# The game starts in a 640x480 window, keeps running until told, and quits
# with code 0 on ESC, leaving its world key behind.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
[ "$(window_size)" = "640x480" ] || fail "window is $(window_size), not 640x480"
sleep 1.5
still_running || fail "the game ended by itself: $(cat "$RUN/game.out")"
screenshot startup
send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
[ -s "$RUN/gamedata/worldinfo.dat" ] || fail "no gamedata/worldinfo.dat"
echo "startup: window 640x480, ESC quit with 0, world key written"
