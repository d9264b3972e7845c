#!/usr/bin/env bash
# The ways a Linux desktop asks a program to end during play: the window's
# close button, SIGTERM, SIGINT and SIGHUP. Each saves and quits with code 0
# at the next pass, as ESC does; signals that keep coming while the game
# saves wait for the save. The game's window is never focused.
. "$(dirname "$0")/lib.sh"
CLOSE_WINDOW=${4:?the close_window helper}

# No file of gamedata/ is left half-written.
check_saved() {
  [ -s "$RUN/gamedata/worldinfo.dat" ] || fail "$1: no gamedata/worldinfo.dat"
  # The new character reaches the disk with this first save, all of his files.
  local f
  for f in player0 pstat0 keycuts0 pbm0 waypoints; do
    [ -s "$RUN/gamedata/$f.dat" ] || fail "$1: no gamedata/$f.dat"
  done
  ls "$RUN"/gamedata/*.tmp >/dev/null 2>&1 && fail "$1: a half-written file is left: $(ls "$RUN/gamedata")"
  return 0
}

playing_game() {
  rm -rf "$RUN/gamedata"
  start_game
  wait_for_window
  enter_play
  still_running || fail "the game ended by itself: $(cat "$RUN/game.out")"
}

start_xvfb

playing_game
"$CLOSE_WINDOW" "$GAME_WIN" || fail "could not press the close button"
wait_for_exit 10
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after the close button: $(cat "$RUN/game.out")"
check_saved "close button"
echo "close button: saved and quit with 0"

for sig in TERM INT HUP; do
  playing_game
  kill -s "$sig" "$GAME_PID"
  wait_for_exit 10
  [ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE after SIG$sig: $(cat "$RUN/game.out")"
  check_saved "SIG$sig"
  echo "SIG$sig: saved and quit with 0"
done

# A stream of signals, one every few milliseconds until the game is gone:
# some of them arrive while it saves.
playing_game
( while kill -s TERM "$GAME_PID" 2>/dev/null; do sleep 0.002; done ) &
STREAM_PID=$!
wait_for_exit 10
kill "$STREAM_PID" 2>/dev/null
wait "$STREAM_PID" 2>/dev/null
[ "$EXIT_CODE" = "0" ] || fail "exit code $EXIT_CODE under repeated signals: $(cat "$RUN/game.out")"
check_saved "repeated signals"
echo "repeated signals: the save was waited for, quit with 0"
