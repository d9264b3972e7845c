#!/usr/bin/env bash
# Start-up failures the player can mend end with a clear message naming the
# file, a non-zero exit, and nothing of the world lost or overwritten.
. "$(dirname "$0")/lib.sh"

start_xvfb

expect_failure() {  # name, text the message must hold
  close_message_box "$1"
  wait_for_exit 10
  [ "$EXIT_CODE" != "0" ] && [ "$EXIT_CODE" != "timeout" ] || fail "$1: exit code $EXIT_CODE"
  grep -qF "$2" "$RUN/game.out" || fail "$1: the message does not name $2: $(cat "$RUN/game.out")"
}

# No datafile: the world key is already made (start-up's order), then a stop.
start_game no-datafile
expect_failure missing-datafile "2871.dat"
[ -s "$RUN/gamedata/worldinfo.dat" ] || fail "missing-datafile: the world key was not kept"

# The world key just made, cut to half its length (the key's own length is
# drawn): unreadable, kept as it is.
size=$(stat -c %s "$RUN/gamedata/worldinfo.dat")
head -c $(( size / 2 )) "$RUN/gamedata/worldinfo.dat" >"$RUN/cut-key"
cp "$RUN/cut-key" "$RUN/gamedata/worldinfo.dat"
start_game
expect_failure cut-key "gamedata/worldinfo.dat"
cmp -s "$RUN/cut-key" "$RUN/gamedata/worldinfo.dat" || fail "cut-key: the key file was changed"

# A world key file that cannot be read is never replaced by a new key.
rm -rf "$RUN/gamedata"; mkdir "$RUN/gamedata"
printf 'not a key' >"$RUN/gamedata/worldinfo.dat"
start_game
expect_failure unreadable-key "gamedata/worldinfo.dat"
[ "$(cat "$RUN/gamedata/worldinfo.dat")" = "not a key" ] || fail "unreadable-key: the key file was changed"

# gamedata/ cannot be made: a plain file stands in its place.
rm -rf "$RUN/gamedata"; printf 'x' >"$RUN/gamedata"
start_game
expect_failure no-gamedata "gamedata/"
rm -f "$RUN/gamedata"
# No display: the game says so and names DISPLAY, and touches nothing.
# (A display number no server holds: neither its socket nor its lock exists.)
free=500
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
for display in "" ":$free"; do
  rm -rf "$RUN/gamedata"
  (cd "$RUN" && exec env DISPLAY="$display" "$GAME") >"$RUN/game.out" 2>&1 &
  GAME_PID=$!
  wait_for_exit 10
  [ "$EXIT_CODE" != "0" ] && [ "$EXIT_CODE" != "timeout" ] || fail "no display ($display): exit code $EXIT_CODE"
  grep -q "DISPLAY" "$RUN/game.out" || fail "no display ($display): DISPLAY not named: $(cat "$RUN/game.out")"
  [ -e "$RUN/gamedata" ] && fail "no display ($display): gamedata/ was made"
done
echo "start failures: each named its file or DISPLAY and exited non-zero"
