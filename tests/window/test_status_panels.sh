#!/usr/bin/env bash
# The status bar in the real window: TAB steps through the six panels and the
# mode keys jump to them; each panel is kept as a screenshot, and the mode
# marker (a green "->" beside the mode labels) points at the panel shown.
. "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_for_window
enter_play
sleep 1

# The marker rows of the six mode labels, screen coordinates.
marker_y() {
  case $1 in
    target) echo 405 ;; inventory) echo 415 ;; locator) echo 425 ;;
    skills) echo 435 ;; effects) echo 445 ;; quest) echo 455 ;;
  esac
}

# The shot shows the marker at the row of panel $2 and at no other row.
expect_marker() {
  local shot=$1 want=$2 p y g r
  for p in target inventory locator skills effects quest; do
    y=$(marker_y "$p")
    g=$(region_mean "$shot" 102 "$y" 16 8 g)
    r=$(region_mean "$shot" 102 "$y" 16 8 r)
    if [ "$p" = "$want" ]; then
      greater "$g" 0.05 || fail "$shot: no marker beside $p (green $g)"
      greater "$g" "$r" || fail "$shot: the marker beside $p is not green (green $g, red $r)"
    else
      greater "$g" 0.05 && fail "$shot: a marker beside $p too (green $g)"
    fi
  done
  return 0
}

# Something is drawn in the box of the shot.
expect_drawn() {
  greater "$(region_mean "$1" "$2" "$3" "$4" "$5")" 0.01 || fail "$1: nothing drawn at $2,$3 ($6)"
}

shot_panel() {  # name of the shot, panel expected
  sleep 0.4
  screenshot "$1"
  still_running || fail "the game ended: $(cat "$RUN/game.out")"
  expect_marker "$1" "$2"
}

# The player starts with himself as target: the Target panel with his own commands.
shot_panel status-target target
expect_drawn status-target 250 406 150 8 "the target's designation"
expect_drawn status-target 580 405 40 8 "the (H)IDE label"
# The player's health bar and the message rows' grey marker.
expect_drawn status-target 0 408 100 5 "the health bar"

send_key Tab
shot_panel status-inventory inventory
send_key Tab
shot_panel status-locator locator
send_key Tab
shot_panel status-skills skills
expect_drawn status-skills 270 408 150 8 "the skill lines"
expect_drawn status-skills 470 458 120 8 "the skill lines"
send_key Tab
shot_panel status-effects effects
send_key Tab
shot_panel status-quest quest
send_key Tab
shot_panel status-target-again target

# The mode keys, each to its panel.
for pair in "s skills" "e effects" "q quest" "l locator" "i inventory" "t target"; do
  set -- $pair
  send_key "$1"
  shot_panel "status-key-$1" "$2"
done
# E, then T, then TAB: the Effects list was chosen last, so TAB goes to Quest.
send_key e
send_key t
send_key Tab
shot_panel status-after-effects quest

send_key Escape
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
echo "status panels: every mode shown with its marker"
