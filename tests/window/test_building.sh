#!/usr/bin/env bash
# Building outside the town: construction materials bought in the start
# town's workshop are refused there ("CANNOT BUILD IN TOWN"); in the open
# zone to the east they build a wall (3) and a door (1) on two cells beside
# the player, which the screen shows and the zone file saved on ESC holds.
# The character's building skill is raised first, so that every attempt
# succeeds and the script need not count failures.
. "$(dirname "$0")/lib.sh"
SHOT_TAG=build-shop
. "$(dirname "$0")/shop_walk.sh"

start_xvfb
prepare_town 100
# The zone to the east: open floor (no town), with a wall cell that ends the
# run at (4, 25).
tool yard 50001 50000 50000 || fail "could not lay out the zone to the east"
start_game
wait_for_window
enter_play
sleep 0.5
visit_shop

# The materials in backpack slot 0 (the first row of the Inventory list),
# and the cell north of the player in the shop as the target: a town refuses.
send_key i
sleep 0.4
click_at 250 408
click_cell $(( BOT_X + 1 )) $(( BOT_Y - 1 ))
screenshot build-town-before
send_key 3
sleep 0.8
screenshot build-town-refused
greater "$(new_white build-town-before build-town-refused 0 428 105 52)" 0.01 || fail "no refusal in town"

# Out of the shop's door and east over the edge: the start zone is saved on
# the way out, and the shop is no longer drawn once the zone to the east is.
before=$(stat -c %Y.%s "$RUN/gamedata/$START")
xdotool mousemove 600 300  # off the status bar's lists
send_key t
run_towards Right
wait_for_change "$RUN/gamedata/$START" 60 "$before" || fail "the player never left the start town"
look_east() { sleep 0.5; screenshot build-east-try; }
shop_gone() { ! greater "$(region_lit build-east-try 230 170 70 60)" 0.005; }
until_holds 30 look_east shop_gone || fail "the zone to the east is not drawn"
sleep 1
run_towards Right
screenshot build-east-arrived

# The materials again, a wall north and a door south of the run's end at
# (4, 25); each is tried until the run has ended there (until then the
# attempt is refused as too far away).
send_key i
sleep 0.4
click_at 250 408
click_cell 4 24
build_wall() { send_key 3; sleep 0.8; screenshot build-wall-try; }
# A built wall is a solid block in (13, 27, 13), a door its glyph in
# (17, 20, 2), 5-6-5 components.
wall_drawn() { [ "$(cell_colour build-wall-try 4 24 '#6B6D6B')" -ge 40 ]; }
until_holds 30 build_wall wall_drawn || fail "the wall is not drawn at (4, 24)"
click_cell 4 26
xdotool mousemove 600 300
sleep 0.5
build_door() { send_key 1; sleep 0.8; screenshot build-built; }
door_drawn() { [ "$(cell_colour build-built 4 26 '#8C5010')" -ge 16 ]; }
until_holds 20 build_door door_drawn || fail "the door is not drawn at (4, 26)"
still_running || fail "the game ended while building: $(cat "$RUN/game.out")"

send_key Escape
wait_for_exit 30
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
cells=$(tool cells 50001 50000 50000 4 24 4 26) || fail "the zone to the east is not complete"
echo "$cells"
grep -qx "4 24 -3 Solid Wall" <<<"$cells" || fail "no wall at (4, 24) in the zone file"
grep -qx "4 26 -1 Closed Door" <<<"$cells" || fail "no door at (4, 26) in the zone file"
town=$(tool cells 50000 50000 50000 $(( BOT_X + 1 )) $(( BOT_Y - 1 ))) || fail "the start zone is not complete"
grep -qx "$(( BOT_X + 1 )) $(( BOT_Y - 1 )) 0 Floor" <<<"$town" || fail "something was built in the town: $town"
echo "building: refused in town, a wall and a door built in the zone to the east and saved"
