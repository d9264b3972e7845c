#!/usr/bin/env bash
# The front end as a person plays it: the title screen with ten empty slots,
# slot 0, the story screen, a name typed with Shift, a re-roll, an
# appearance, FINISHED, a few steps, ESC. A second start shows the
# character's preview in slot 0 and loads him into the same zone and cell.
# Each screen sleeps between its polls. Close button and SIGTERM on the
# title screen, and ESC on the story and creation screens, end the game at
# once without saving a slot. Screenshots of
# the title, story and creation screens are kept.
. "$(dirname "$0")/lib.sh"
CLOSE_WINDOW=${4:?the close_window helper}

# The front-end screens wait for the next frame between polls: a core is
# never kept busy.
idle_on() {
  local p
  p=$(cpu_percent 2)
  echo "$1: $p % of a core"
  greater 25 "$p" || fail "$1 keeps the processor busy ($p % of a core)"
}

# Number of pixels that differ between two boxes of two shots: shot, shot, x, y, w, h.
pixels_differ() {
  compare -metric AE <(convert "$SHOTS/$1.png" -crop "$5x$6+$3+$4" +repage png:-) \
    <(convert "$SHOTS/$2.png" -crop "$5x$6+$3+$4" +repage png:-) null: 2>&1 | cut -d' ' -f1
}

# Where the player's glyph lights the 8 by 8 cell (c, r) of a shot: the
# pixels in appearance 5's colour (8, 27, 7), shown as #426D39 (the target
# outline drawn over the cell pulses, so only the glyph is compared): c, r, shot.
cell_pixels() {
  convert "$SHOTS/$3.png" -crop "8x8+$(( $1 * 8 ))+$(( $2 * 8 ))" +repage txt:- |
    awk '$3 == "#426D39" {print $1}' | tr '\n' ' '
}

# A click as a hand makes it, held over a few frames: the screens poll the
# button once per frame. The pointer stays inside the game's window: leaving
# it would move the focus.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.5
}

start_xvfb
start_game
wait_for_window
sleep 1.5
screenshot front-title
# The title word in its gold, the slot bands, the empty-slot lines in grey.
greater "$(region_mean front-title 60 20 560 120 r)" 0.1 || fail "no title word"
greater "$(region_lit front-title 60 190 200 8)" 0.05 || fail "no line in slot 0"
greater "$(region_lit front-title 360 440 200 8)" 0 && fail "something below the bands"
idle_on "title screen"

send_key 0
sleep 0.8
screenshot front-story
still_running || fail "the game ended on slot 0: $(cat "$RUN/game.out")"
# The yellow story box and the red tips.
yellow_r=$(region_mean front-story 63 180 500 100 r)
yellow_b=$(region_mean front-story 63 180 500 100 b)
greater "$yellow_r" "$(awk -v b="$yellow_b" 'BEGIN{print b + 0.05}')" || fail "the story is not yellow"
greater "$(region_mean front-story 45 345 540 95 r)" "$(region_mean front-story 45 345 540 95 g)" ||
  fail "the tips are not red"
idle_on "story screen"

send_key space
sleep 0.8
screenshot front-create-empty
still_running || fail "the game ended on the story screen: $(cat "$RUN/game.out")"
greater "$(region_lit front-create-empty 20 400 600 56)" 0.05 || fail "no glyph grid"

# A name with a capital: Shift held over the first letter.
xdotool keydown --window "$GAME_WIN" Shift_L
send_key z
xdotool keyup --window "$GAME_WIN" Shift_L
sleep 0.2
send_key e
sleep 0.2
send_key d
sleep 0.4
screenshot front-create-named

click_at 300 260
screenshot front-create-rerolled
[ "$(pixels_differ front-create-named front-create-rerolled 216 226 150 76)" != "0" ] ||
  fail "a click on the stats box did not re-roll"

# Appearance 5: the red ring moves there.
click_at 344 162
screenshot front-create
ring_r=$(region_mean front-create 336 156 17 17 r)
greater "$ring_r" "$(region_mean front-create-rerolled 336 156 17 17 r)" || fail "no ring around appearance 5"
# The name line shows "[ Zed ]" in white where the empty-name line was grey.
[ "$(pixels_differ front-create-empty front-create 200 190 240 8)" != "0" ] || fail "the name is not shown"

click_at 520 404  # [  FINISHED  ]
sleep 1.5
still_running || fail "the game ended on creation: $(cat "$RUN/game.out")"
xdotool mousemove 600 380
screenshot front-play-start
greater "$(region_lit front-play-start 280 160 80 80)" 0.02 || fail "nothing drawn around the player"

# A few steps east, each press on its own (two quick ones would start a run).
for i in 1 2 3; do
  send_key Right 0.3
  sleep 0.8
done
sleep 0.5
screenshot front-play-walked
# The player's cell looks as it did at (40, 25) before the steps.
player_look=$(cell_pixels 40 25 front-play-start)
[ -n "$player_look" ] || fail "the player in appearance 5 is not at (40, 25)"
cell=""
for c in $(seq 40 52); do
  if [ "$(cell_pixels "$c" 25 front-play-walked)" = "$player_look" ]; then cell=$c; break; fi
done
[ -n "$cell" ] || fail "the player is not found on his row"
echo "the player stands on cell ($cell, 25)"
send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
for f in player0 pstat0 keycuts0 pbm0 waypoints; do
  [ -s "$RUN/gamedata/$f.dat" ] || fail "no gamedata/$f.dat after ESC"
done

# The second start: slot 0 shows the character, and loads him where he was.
start_game
wait_for_window
sleep 1.5
screenshot front-title-again
[ "$(pixels_differ front-title front-title-again 60 190 250 48)" != "0" ] || fail "slot 0 shows no preview"
greater "$(region_lit front-title-again 70 198 200 40)" 0.05 || fail "no summary lines in slot 0"
send_key 0
sleep 2
screenshot front-play-again
still_running || fail "the game ended loading slot 0: $(cat "$RUN/game.out")"
[ "$(cell_pixels "$cell" 25 front-play-again)" = "$player_look" ] ||
  fail "the loaded player is not on cell ($cell, 25)"
send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after the second ESC: $(cat "$RUN/game.out")"

# Ending requests on the title screen: at once, code 0, no slot written.
rm -rf "$RUN/gamedata"
start_game
wait_for_window
sleep 1
"$CLOSE_WINDOW" "$GAME_WIN" || fail "could not press the close button"
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after the close button on the title screen"
ls "$RUN"/gamedata/player* >/dev/null 2>&1 && fail "a slot was written by the close button"
start_game
wait_for_window
sleep 1
kill -s TERM "$GAME_PID"
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after SIGTERM on the title screen"
ls "$RUN"/gamedata/player* >/dev/null 2>&1 && fail "a slot was written by SIGTERM"
# ESC on the story screen and on creation: the same, the character unsaved.
for screen in story create; do
  start_game
  wait_for_window
  sleep 1
  send_key 0
  sleep 0.5
  [ "$screen" = create ] && { send_key space; sleep 0.5; }
  send_key Escape
  wait_for_exit 10
  [ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC on the $screen screen"
  ls "$RUN"/gamedata/player* >/dev/null 2>&1 && fail "a slot was written by ESC on the $screen screen"
done
echo "front end: title, story, creation, play, a second start in the same cell; quits on the title screen"
