#!/usr/bin/env bash
# A played session, first part: from the title screen through the story and
# character creation into play, then the commands of the player's own Target
# panel (hide, unhide, faction), slow motion, the four targeting keys, every
# panel by TAB and by its key, the Locator's commands (update, bookmark save
# and load, friendly town, teleport), the help screen with the player's
# statistics, and ESC. Each screen and panel is kept as a shot.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=session-start
. "$(dirname "$0")/shop_walk.sh"
. "$(dirname "$0")/session_lib.sh"

start_xvfb
start_game
wait_for_window
shot session-title 1.5
greater "$(region_mean session-title 60 20 560 120 r)" 0.1 || fail "no title word"
send_key 0
shot session-story 0.8
greater "$(region_mean session-story 63 180 500 100 r)" 0.1 || fail "no story text"
send_key space
shot session-create 0.8
greater "$(region_lit session-create 20 400 600 56)" 0.05 || fail "no glyph grid"
for k in p a t; do send_key "$k"; sleep 0.2; done
shot session-create-named
region_changed session-create session-create-named 200 190 240 8 || fail "the typed name is not shown"
send_key Return
sleep 1.5
rest_pointer
shot session-play
greater "$(region_lit session-play 280 160 80 80)" 0.02 || fail "nothing drawn around the player"

# The player is his own target at the start: (H)IDE, UN(H)IDE, (F)ACTION.
shot session-self
greater "$(region_mean session-self 580 405 40 8)" 0.01 || fail "no (H)IDE label"
command_key h session-hide check_message
command_key h session-unhide check_message
command_key f session-faction check_message

# Slow motion on and off: the label beside the status bar turns green.
CHECK_BOX="190 466 30 14"
command_key z session-slow-on check_box 4
green=$(region_mean session-slow-on 198 470 12 8 g)
red=$(region_mean session-slow-on 198 470 12 8 r)
greater "$green" "$red" || fail "slow motion not shown as on"
send_key z
sleep 0.5

# Targeting the nearest enemy, non-enemy, groupie and item: the start town
# may hold none, so the game only has to stay up; ENTER targets the player again.
for k in j k w y; do
  send_key "$k"
  shot "session-target-$k"
done
send_key Return
shot session-target-self
greater "$(region_mean session-target-self 580 405 40 8)" 0.01 || fail "ENTER did not target the player"

# Every panel by TAB, then by its key.
for p in inventory locator skills effects quest target; do
  send_key Tab
  shot "session-tab-$p"
done
for pair in "i inventory" "l locator" "s skills" "e effects" "q quest" "t target"; do
  set -- $pair
  send_key "$1"
  shot "session-key-$2"
done
greater "$(region_lit session-key-skills 270 408 150 8)" 0.02 || fail "no skill lines"
greater "$(region_lit session-key-quest 300 406 200 8)" 0.02 || fail "no quest line"

# The Locator: one step east, then (U)pdate to where the player stands,
# S(A)ve the bookmark, L(O)ad it, (F)riendly town (the start cell), and
# Tele(P)ort there for 40% of his health.
send_key Right 0.3
sleep 1
send_key l
shot session-locator
label_box="360 433 140 10"
CHECK_BOX=$label_box
command_key u session-locator-update check_box
command_key a session-locator-bookmark check_message
command_key f session-locator-friendly check_box
command_key o session-locator-load check_box
command_key f session-locator-friendly-again check_box
shot session-locator-before-teleport
command_key p session-locator-teleport check_field 8
# The health bar is shorter.
greater "$(region_mean session-locator-before-teleport 0 408 100 5 r)" \
  "$(region_mean session-locator-teleport 0 408 100 5 r)" || fail "the teleport cost no health"

# Help: F1, the player's statistics page, X back to play.
send_key F1
shot session-help 0.8
greater "$(region_mean session-help 50 20 560 109 r)" 0.1 || fail "no help title"
send_key p
shot session-help-statistics
greater "$(region_lit session-help-statistics 40 140 560 290)" 0.01 || fail "no statistics lines"
send_key x
shot session-after-help 0.8
greater "$(region_lit session-after-help 0 400 640 80)" 0.02 || fail "the play view did not come back"

quit_and_check
grep -q "^slot 0 .* cell 40 25$" <<<"$CHECKED" || fail "the teleport did not bring the player to the start cell"
[ -f "$RUN/gamedata/pbm0.dat" ] || fail "no bookmark saved"
echo "session start: front end, own commands, panels, locator and help as expected"
