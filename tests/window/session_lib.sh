# Shared by the played-session tests (sourced after lib.sh and shop_walk.sh):
# every command is a key pressed while a fresh shot is compared with the one
# before it, polled until the expected change shows, and the last shot kept
# under the command's name.
SESSION_PREV=${SHOT_TAG:-session}-prev

# Takes a shot under $1 after a pause; fails if the game has ended.
shot() {
  sleep "${2:-0.5}"
  screenshot "$1"
  still_running || fail "the game ended before $1: $(cat "$RUN/game.out")"
}

# The share of pixels of a rectangle lit in the later shot that were black in
# the earlier one: earlier, later, x, y, w, h.
new_lit() {
  local crop=("-crop" "$5x$6+$3+$4" "+repage" "-colorspace" "gray" "-threshold" "0")
  convert \( "$SHOTS/$2.png" "${crop[@]}" \) \( "$SHOTS/$1.png" "${crop[@]}" \) \
    -compose minus_src -composite -format "%[fx:mean]" info:
}

# The share of pixels of a rectangle lit in the later shot whose colour
# differs from the earlier shot's: earlier, later, x, y, w, h. A line that
# goes out is not counted; a new one, or one that changes colour, is.
changed_lit() {
  local crop=("-crop" "$5x$6+$3+$4" "+repage")
  convert \( "$SHOTS/$2.png" "${crop[@]}" -colorspace gray -threshold 0 \) \
    \( "$SHOTS/$1.png" "$SHOTS/$2.png" "${crop[@]}" -compose difference -composite \
       -colorspace gray -threshold 0 \) \
    -compose multiply -composite -format "%[fx:mean]" info:
}

# A message posted: the message column gains a line (and the grey row
# marking where the next one goes moves), or, when the text is the last
# one's again, that line flips its colour.
message_posted() { greater "$(changed_lit "$1" "$2" 0 429 106 51)" 0.002; }

# The checks a command can be given: shot before, shot after.
check_message() { message_posted "$1" "$2"; }
# The right part of the status bar (the panels) changed.
check_panel() { region_changed "$1" "$2" 216 400 424 80; }
# The play field changed.
check_field() { region_changed "$1" "$2" 0 0 640 400; }
# Anything at all changed in a box given in CHECK_BOX ("x y w h").
check_box() { region_changed "$1" "$2" $CHECK_BOX; }

# Presses key $1 (xdotool name) and polls for up to $4 seconds (default 6)
# until check $3 holds between the shot before and a new one; keeps that
# shot as $2. try_key answers whether it did; command_key fails with
# "$2: ..." when it never does.
try_key() {
  local key=$1 name=$2 check=$3 limit=${4:-6} i
  shot "$SESSION_PREV" 0.3
  send_key "$key"
  for i in $(seq 1 $(( limit * 2 ))); do
    shot "$name" 0.5
    "$check" "$SESSION_PREV" "$name" && { echo "ok: $name"; return 0; }
  done
  return 1
}
command_key() { try_key "$@" || fail "$2: key $1 showed nothing ($3)"; }

# Shift (or another modifier) held over a key.
send_chord() {
  xdotool keydown --window "$GAME_WIN" "$1"
  sleep 0.2
  send_key "$2"
  sleep 0.1
  xdotool keyup --window "$GAME_WIN" "$1"
}

# A click on backpack slot $1 (0..17) of the Inventory list: two columns of
# nine rows, eight pixels apart, from y 405.
select_slot() {
  local s=$1
  if [ "$s" -lt 9 ]; then click_at 250 $(( 405 + 8 * s + 3 )); else click_at 430 $(( 405 + 8 * (s - 9) + 3 )); fi
}

# A right click on the status bar closes the item view and the selection.
deselect() {
  xdotool mousemove 300 440
  sleep 0.3
  xdotool mousedown 3
  sleep 0.2
  xdotool mouseup 3
  sleep 0.5
}

# The pointer rests on the status bar's left part, off the lists and the
# play field, so that it hides nothing a check compares.
rest_pointer() { xdotool mousemove 60 470; sleep 0.2; }

# Ends the game with ESC and checks the exit code and every saved file.
quit_and_check() {
  send_key Escape
  wait_for_exit 30
  [ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
  CHECKED=$(tool check) || fail "gamedata/ does not read whole: $CHECKED"
  echo "$CHECKED"
}

# The first run makes the world key, a character in slot 0 and the start
# zone; then the start zone becomes open floor for the fixtures.
prepare_open_start() {
  first_run
  tool open 50000 50000 50000 || fail "could not lay out the start zone"
}

# Starts the game on the saved slot and waits until play is drawn.
resume_play() {
  start_game
  wait_for_window
  enter_play
  sleep 1
  rest_pointer
}
