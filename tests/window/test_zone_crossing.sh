#!/usr/bin/env bash
# Walking off the east edge of the start zone and back: the zone to the east
# is generated and saved on the way in, the start zone is loaded again on the
# way back, and a second visit to the east finds the same terrain.
# The start zone is replaced by open floor first, so that nothing in the
# generated terrain can block the scripted walk.
. "$(dirname "$0")/lib.sh"
ZONE_TOOL=${5:?the zone_tool helper}
START=500005000050000.dat
EAST=500015000050000.dat

terrain() { (cd "$RUN" && "$ZONE_TOOL" terrain "$@"); }

start_xvfb
# A first run makes the world key, a character in slot 0 and the start zone;
# ESC saves and quits.
first_run
[ -f "$RUN/gamedata/$START" ] || fail "no start zone file after the first run"
(cd "$RUN" && "$ZONE_TOOL" open 50000 50000 50000) || fail "could not lay open floor in the start zone"

start_game
wait_for_window
enter_play   # slot 0 again: the character saved by the first run
screenshot crossing-start
# Two quick presses run east until the edge, and the step over it enters the
# next zone.
send_key Right 0.05
sleep 0.05
send_key Right 0.05
first=""
for i in $(seq 1 300); do
  first=$(terrain 50001 50000 50000 2>/dev/null) && break
  still_running || fail "the game ended on the way east: $(cat "$RUN/game.out")"
  sleep 0.1
done
[ -n "$first" ] || fail "the zone to the east was never saved complete"
sleep 1
screenshot crossing-east-first

send_key Left 0.15   # one step west, over the edge, back into the start zone
sleep 2
still_running || fail "the game ended on the way back: $(cat "$RUN/game.out")"
screenshot crossing-back-home
send_key Right 0.15  # and east again
sleep 2
screenshot crossing-east-second
still_running || fail "the game ended on the second visit: $(cat "$RUN/game.out")"

send_key Escape
wait_for_exit 20
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after ESC: $(cat "$RUN/game.out")"
[ -f "$RUN/gamedata/$START" ] && [ -f "$RUN/gamedata/$EAST" ] || fail "a zone file is missing"
second=$(terrain 50001 50000 50000) || fail "the zone to the east is no longer complete"
[ "$first" = "$second" ] || fail "the zone to the east changed its terrain between visits"
# The east zone is drawn: its cells around the arrival are lit.
greater "$(region_lit crossing-east-second 0 150 120 100)" 0.02 || fail "the east zone is not drawn"
echo "zone crossing: east zone generated and saved, start zone loaded again, same terrain on return"
