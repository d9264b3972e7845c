#!/usr/bin/env bash
# Full disk: gamedata/ on a small tmpfs that is filled up. Every save that
# cannot be made keeps the old file (it still reads, byte for byte the same)
# and posts "COULD NOT SAVE ..." in red; play goes on across zone edges;
# once space is freed the next save succeeds. Needs to mount a filesystem:
# skipped with a message when that is not allowed.
#   full_disk.sh GAME DATAFILE SHOTS CLOSE_WINDOW ZONE_TOOL
. "$(dirname "$0")/../window/lib.sh"
ZONE_TOOL=${5:?the zone_tool helper}
MOUNTED=""
unmount() { [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null; MOUNTED=""; }
trap 'unmount; cleanup' EXIT

# Pixels of the game's red (C_Red) in the message rows (lower left, below
# the health bars) of a kept screenshot.
red_pixels() {
  convert "$SHOTS/$1.png" -crop 210x30+0+428 +repage -fx 'r > 0.9 && g < 0.1 && b < 0.1 ? 1 : 0' -colorspace gray -format "%[fx:mean*w*h]" info:
}

start_xvfb
# The world is made on the ordinary disk: slot 0, the start zone and its
# neighbours as open floor.
first_run
for x in 49999 50000 50001; do
  (cd "$RUN" && "$ZONE_TOOL" open "$x" 50000 50000) || fail "could not lay open floor"
done

mv "$RUN/gamedata" "$RUN/gamedata.made"
mkdir "$RUN/gamedata"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=4m tmpfs "$RUN/gamedata" 2>/dev/null; then
  echo "full disk: SKIPPED (mounting a small tmpfs needs root and a mount namespace that allows it)"
  exit 0
fi
MOUNTED="$RUN/gamedata"
cp -a "$RUN/gamedata.made/." "$RUN/gamedata/"
# Fill every free byte.
dd if=/dev/zero of="$RUN/gamedata/filler" bs=64k 2>/dev/null || true
dd if=/dev/zero of="$RUN/gamedata/filler2" bs=512 2>/dev/null || true
sync
(cd "$RUN/gamedata" && md5sum -- *.dat) >"$RUN/before.md5"

start_game
wait_for_window
enter_play
screenshot full-disk-in-play
still_running || fail "the game ended on a full disk: $(cat "$RUN/game.out")"
# The entered zone is saved again at once: that save fails and says so.
reds=$(red_pixels full-disk-in-play)
greater "$reds" 40 || fail "no red COULD NOT SAVE message on a full disk ($reds red pixels)"
# Across the east edge and back: each zone switch saves, and fails.
send_key Right 0.05; sleep 0.05; send_key Right 0.05
sleep 15   # a run from the middle reaches the edge and crosses it
send_key Right 0.12
sleep 0.8
screenshot full-disk-after-crossing
send_key Left 0.12
sleep 1.5
still_running || fail "the game stopped playing on a full disk: $(cat "$RUN/game.out")"
(cd "$RUN/gamedata" && md5sum -c --quiet "$RUN/before.md5") ||
  fail "a file was changed on a full disk"
ls "$RUN"/gamedata/*.tmp >/dev/null 2>&1 && fail "a temporary is left on a full disk: $(ls "$RUN/gamedata")"
out=$(cd "$RUN" && "$ZONE_TOOL" check) || fail "the old files do not read on a full disk: $out"
echo "full disk: saves refused, old files kept: $out"

# ESC still quits (its save fails too); then the space is freed.
send_key Escape
wait_for_exit 30
echo "full disk: ESC on a full disk ends with $EXIT_CODE"
[ "$EXIT_CODE" = timeout ] && fail "the game does not quit on a full disk"
(cd "$RUN/gamedata" && md5sum -c --quiet "$RUN/before.md5") || fail "a file was changed by the quit on a full disk"
rm -f "$RUN/gamedata/filler" "$RUN/gamedata/filler2"

before=$(md5sum <"$RUN/gamedata/player0.dat")
start_game
wait_for_window
enter_play
send_key Right 0.05; sleep 0.05; send_key Right 0.05
sleep 2.5
send_key Right 0.12
sleep 1.5
send_key Escape
wait_for_exit 30
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after space was freed: $(cat "$RUN/game.out")"
[ "$(md5sum <"$RUN/gamedata/player0.dat")" != "$before" ] || fail "slot 0 was not saved after space was freed"
out=$(cd "$RUN" && "$ZONE_TOOL" check) || fail "files do not read after space was freed: $out"
echo "full disk: after space was freed the saves succeed: $out"
