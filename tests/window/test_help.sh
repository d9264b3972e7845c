#!/usr/bin/env bash
# The help screens in the real window: F1 opens the menu under the big title,
# every page is visited from it and kept as a screenshot, the sound and music
# switches flip to OFF and back to ON, X leaves and the play view comes back,
# and ESC then quits with code 0.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
enter_play
sleep 1

shot() {  # name
  sleep 0.4
  screenshot "$1"
  still_running || fail "the game ended: $(cat "$RUN/game.out")"
}

# The box of the shot is mostly green / mostly red.
expect_green() {
  greater "$(region_mean "$1" "$2" "$3" "$4" "$5" g)" "$(region_mean "$1" "$2" "$3" "$4" "$5" r)" ||
    fail "$1: not green at $2,$3 ($6)"
}
expect_red() {
  greater "$(region_mean "$1" "$2" "$3" "$4" "$5" r)" "$(region_mean "$1" "$2" "$3" "$4" "$5" g)" ||
    fail "$1: not red at $2,$3 ($6)"
}
expect_drawn() {
  greater "$(region_mean "$1" "$2" "$3" "$4" "$5")" 0.01 || fail "$1: nothing drawn at $2,$3 ($6)"
}

shot help-before
expect_drawn help-before 120 405 80 50 "the status labels"

send_key F1
shot help-menu
# "HELP" in its orange-brown, red above green above blue.
title_r=$(region_mean help-menu 50 20 560 109 r)
title_g=$(region_mean help-menu 50 20 560 109 g)
title_b=$(region_mean help-menu 50 20 560 109 b)
greater "$title_r" 0.1 || fail "help-menu: no title (red $title_r)"
greater "$title_r" "$title_g" && greater "$title_g" "$title_b" || fail "help-menu: the title is not in its colour"
expect_green help-menu 130 160 136 8 "the first menu entry"
expect_drawn help-menu 150 170 300 18 "its description"
expect_green help-menu 530 210 16 8 "sound ON"
expect_green help-menu 530 230 16 8 "music ON"
expect_green help-menu 150 470 340 8 "the footer"

# The switches: once per press, shown at once.
send_key o
shot help-sound-off
expect_red help-sound-off 530 210 24 8 "sound OFF"
expect_green help-sound-off 530 230 16 8 "music still ON"
send_key u
shot help-music-off
expect_red help-music-off 530 230 24 8 "music OFF"
send_key o
sleep 0.1  # O and U share one latch: it clears only in a frame with both up
send_key u
shot help-switches-on
expect_green help-switches-on 530 210 16 8 "sound ON again"
expect_green help-switches-on 530 230 16 8 "music ON again"

# Every page from the menu, and back with M.
for page in g s k q r i p; do
  send_key "$page"
  shot "help-page-$page"
  expect_drawn "help-page-$page" 40 140 560 290 "the page's lines"
  expect_green "help-page-$page" 170 460 300 8 "the line back to the menu"
  # O on a page does nothing: back on the menu the sound is still ON.
  send_key o
  send_key m
  shot "help-menu-after-$page"
  expect_green "help-menu-after-$page" 130 160 136 8 "the menu again"
  expect_green "help-menu-after-$page" 530 210 16 8 "sound still ON"
done

send_key x
shot help-after
expect_drawn help-after 120 405 80 50 "the status labels"
after_r=$(region_mean help-after 50 20 560 109 r)
greater "$title_r" "$after_r" || fail "help-after: the title is still shown (red $after_r)"

send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
echo "help: menu, every page, both switches, left with X, quit with ESC"
