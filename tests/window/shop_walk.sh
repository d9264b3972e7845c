# Shared by the windowed shop and building tests (sourced after lib.sh): a
# start town laid out with one workshop west of the start cell, the walk
# into it, and the purchase of construction materials.
ZONE_TOOL=${5:?the zone_tool helper}
START=500005000050000.dat
SHOP_CREDITS=2000

tool() { (cd "$RUN" && "$ZONE_TOOL" "$@"); }

# A click as a hand makes it, held over a few frames: the game polls the
# button once per frame. The pointer stays inside the game's window (at the
# root's origin): leaving it would move the focus.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

# The play field cell (x, y) is drawn at (8x, 8y): a click at its middle.
click_cell() { click_at $(( $1 * 8 + 4 )) $(( $2 * 8 + 4 )); }

# Two quick presses of an arrow run until something stops the player.
RUN_KEY=Left
run_towards() {
  RUN_KEY=$1
  send_key "$1" 0.08
  sleep 0.05
  send_key "$1" 0.08
}

# Waits up to $2 seconds for file $1 to change from the modification time $3.
wait_for_change() {
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    [ "$(stat -c %Y.%s "$1" 2>/dev/null)" != "$3" ] && return 0
    still_running || fail "the game ended: $(cat "$RUN/game.out")"
    sleep 0.1
  done
  return 1
}

# True when two kept screenshots differ in a rectangle: a, b, x, y, w, h.
region_changed() {
  local d
  d=$(compare -metric AE -crop "$5x$6+$3+$4" "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1) || true
  [ "${d%% *}" != "0" ]
}

# The share of pixels in a rectangle that are near white in the later shot
# and were not in the earlier one: a new white message line shows there even
# while older lines stay or fade (the bars around them are never white):
# earlier shot, later shot, x, y, w, h.
new_white() {
  local crop=("-crop" "$5x$6+$3+$4" "+repage" "-colorspace" "gray" "-threshold" "90%")
  convert \( "$SHOTS/$2.png" "${crop[@]}" \) \( "$SHOTS/$1.png" "${crop[@]}" \) \
    -compose minus_src -composite -format "%[fx:mean]" info:
}

# How many pixels of play field cell (x, y) in a kept shot have colour $4
# (#RRGGBB): a glyph is told by its colour, apart from the target's outline
# and the cursor: shot, x, y, colour.
cell_colour() {
  convert "$SHOTS/$1.png" -crop "8x8+$(( $2 * 8 ))+$(( $3 * 8 ))" +repage txt:- | grep -c " $4 " || true
}

# The first run makes the world key, a character in slot 0 and the start
# zone; then the start zone becomes the workshop town (BOT_X, BOT_Y: the bot,
# which a run west from the start cell reaches) and the character gets the
# credits and, with $1, the building skill the script relies on.
prepare_town() {
  first_run
  [ -f "$RUN/gamedata/$START" ] || fail "no start zone file after the first run"
  local line
  line=$(tool shop 50000 50000 50000) || fail "could not lay out the workshop town"
  read -r _ BOT_X BOT_Y <<<"$line"
  tool fit-player "$SHOP_CREDITS" "${1:-0}" || fail "could not fit the character in slot 0"
}

# Repeats command $2 (a function) every second until check $3 holds, for at
# most $1 seconds; a loaded machine may take long over a run.
until_holds() {
  local i
  for i in $(seq 1 "$1"); do
    "$2"
    "$3" && return 0
    still_running || fail "the game ended: $(cat "$RUN/game.out")"
    sleep 1
  done
  return 1
}

# "Credits: %.1f" shows right of the ware's value while trading. A step
# (even one refused) ends trading and drops the target, so each attempt
# lets the arrow go again and targets the bot anew.
press_browse() {
  xdotool keyup --window "$GAME_WIN" "$RUN_KEY" 2>/dev/null || true
  click_cell "$BOT_X" "$BOT_Y"
  send_key b
  sleep 0.5
  screenshot "$SHOT_TAG-browse-try"
}
trading_shown() { greater "$(region_lit "$SHOT_TAG-browse-try" 395 426 130 12)" 0.05; }

# From the start cell into the workshop: a run west through its door ends
# beside the bot, the bot is targeted with a click and browsed (B: refused
# as too far away until the run has ended), the wares are stepped (N) to the
# third, construction materials, and bought (U). Keeps the shots
# $SHOT_TAG-browse (the ware and the credits before) and $SHOT_TAG-bought;
# each script names its own, as the windowed tests may run side by side.
visit_shop() {
  run_towards Left
  sleep 1
  until_holds 12 press_browse trading_shown || fail "the bot could not be browsed"
  send_key n
  sleep 0.4
  send_key n
  sleep 0.8
  screenshot "$SHOT_TAG-browse"
  send_key u
  sleep 1
  screenshot "$SHOT_TAG-bought"
  still_running || fail "the game ended while trading: $(cat "$RUN/game.out")"
}
