#!/usr/bin/env bash
# Crash torture: scripted sessions of the real game under Xvfb (into slot 0,
# steps east and west across a zone edge, now and then ESC and a new start),
# each ended at a random moment by SIGKILL, or by SIGTERM or the close
# button, which must save and quit with 0. Before one kill in four the east
# zone is forgotten, so that the crossing (or the load, when the player was
# saved there) generates a new zone, with its stubs, while the kill lands;
# before one in eight the player is put into a forgotten cave below the
# start, which the load generates with its exits and the stubs above. After every end, zone_tool check
# reads every file under gamedata/ with the game's readers, and slot 0's
# saved age and play time never go backwards.
#   crash_torture.sh GAME DATAFILE SHOTS CLOSE_WINDOW ZONE_TOOL [KILLS TERMS CLOSES]
. "$(dirname "$0")/../window/lib.sh"
CLOSE_WINDOW=${4:?the close_window helper}
ZONE_TOOL=${5:?the zone_tool helper}
KILLS=${6:-40}
TERMS=${7:-5}
CLOSES=${8:-5}
SEED=${TORTURE_SEED:-$$}
RANDOM=$SEED

checks=0 files=0 failures=0 kills=0 terms=0 closes=0 escapes=0
fresh=0 fresh_made=0 caves=0 caves_made=0 servers=0 lost=0
last_age=-1 last_play=-1 last_mtime=0
last_zone=0 last_z=0 last_x=0 last_y=0
EAST=50001
east_file="gamedata/${EAST}5000050000.dat"
cave_file="gamedata/500005000049999.dat"

# The X server is shared by nothing but a long run may outlive it (another
# job on the machine may end it): one that no longer answers is started
# again before the next session, and the restarts are counted.
ensure_xserver() {
  if ! kill -0 "$XVFB_PID" 2>/dev/null || ! xdpyinfo >/dev/null 2>&1; then
    echo "torture: the X server on $DISPLAY is gone; starting another" >&2
    servers=$((servers + 1))
    start_xvfb
  fi
}

# True when the X server went away under a session, or turned the game away
# at its start: the game cannot live without it, so such an end is the
# machine's, not the game's. It is counted, and the files are still checked.
lost_server() {
  if ! kill -0 "$XVFB_PID" 2>/dev/null || ! xdpyinfo >/dev/null 2>&1 ||
     grep -q "cannot open the game's window" "$RUN/game.out" 2>/dev/null; then
    echo "torture: the X server went away during a session" >&2
    lost=$((lost + 1))
    [ -n "$GAME_PID" ] && wait_for_exit 30
    check_world "the X server's end"
    return 0
  fi
  return 1
}

# A start that tolerates the game ending at any moment: sets GAME_WIN or
# returns false once the game is gone.
window_or_gone() {
  local i
  GAME_WIN=""
  for i in $(seq 1 300); do
    GAME_WIN=$(xdotool search --name '^2871$' 2>/dev/null | head -n1)
    [ -n "$GAME_WIN" ] && xwininfo -id "$GAME_WIN" 2>/dev/null | grep -q IsViewable && return 0
    still_running || return 1
    sleep 0.1
  done
  fail "no game window appeared (load too high?)"
}

# Into slot 0 (through the story and character creation when it is empty).
into_play() {
  local saved=""
  [ -e "$RUN/gamedata/player0.dat" ] && saved=yes
  sleep 0.4
  send_key 0
  if [ -z "$saved" ]; then
    sleep 0.4; send_key space
    sleep 0.4; send_key Return
  fi
  sleep 0.6
}

# Play at the east edge of the start zone, where the setup left the player:
# single steps over the edge and back (in either order, so that a player
# saved on either side crosses), each crossing a zone save and a load.
walk() {
  local steps=$1 k
  for k in $(seq 1 "$steps"); do
    still_running || return 0
    if (( RANDOM % 2 )); then a=Right b=Left; else a=Left b=Right; fi
    send_key "$a" 0.12
    sleep 0.$(( RANDOM % 5 + 1 ))
    send_key "$b" 0.12
    sleep 0.$(( RANDOM % 5 + 1 ))
  done
}

# Reads gamedata/ after an end; the saved slot must not lose what it had.
check_world() {
  local what=$1 out rc age play mtime
  out=$(cd "$RUN" && "$ZONE_TOOL" check 2>&1); rc=$?
  checks=$((checks + 1))
  files=$((files + $(echo "$out" | sed -n 's/^checked \([0-9]*\) files.*/\1/p')))
  if [ $rc -ne 0 ]; then
    failures=$((failures + 1))
    cp -r "$RUN/gamedata" "$SHOTS/torture-failed-$checks" 2>/dev/null
    fail "after $what (end $checks, seed $SEED): $out"
  fi
  read -r age play zone zz cx cy < <(echo "$out" |
    sed -n 's/^slot 0 age \([0-9-]*\) play \([0-9-]*\) at zone \([0-9]*\) [0-9]* \([0-9]*\) cell \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4 \5 \6/p')
  if [ -n "${age:-}" ]; then
    mtime=$(stat -c %Y "$RUN/gamedata/player0.dat")
    if [ "$age" -lt "$last_age" ] || [ "$play" -lt "$last_play" ] || [ "$mtime" -lt "$last_mtime" ]; then
      failures=$((failures + 1))
      fail "after $what (end $checks, seed $SEED): slot 0 went back from age $last_age play $last_play to age $age play $play"
    fi
    last_age=$age last_play=$play last_mtime=$mtime
    last_zone=$zone last_z=$zz last_x=$cx last_y=$cy
  elif [ "$last_age" -ge 0 ]; then
    failures=$((failures + 1))
    fail "after $what (end $checks, seed $SEED): slot 0 lost its player file"
  fi
}

# After a session that made the east zone or the cave anew (or was to), the
# east zone becomes open floor again, and a player left off the walk (inside
# the east zone off its edge, in the cave, anywhere else) is put back on an
# edge, so that the next walk crosses again. Runs after the check, so the
# generated files have been read first.
restore_walk() {
  (cd "$RUN" && "$ZONE_TOOL" open "$EAST" 50000 50000) || fail "could not lay the east zone again"
  if [ "$last_z" = 50000 ] && [ "$last_zone" = "$EAST" ] && [ "$last_x" != 0 ]; then
    (cd "$RUN" && "$ZONE_TOOL" place-player "$EAST" 50000 50000 0 "$last_y") || fail "could not put the player back"
  elif [ "$last_z" != 50000 ] || { [ "$last_zone" != 50000 ] && [ "$last_zone" != "$EAST" ]; }; then
    (cd "$RUN" && "$ZONE_TOOL" place-player 50000 50000 50000 79 25) || fail "could not put the player back"
  fi
}

# One session ended by SIGKILL at a random moment from the start: on the
# title screen, while a slot loads, while a zone is made or saved, in play.
kill_session() {
  local forget="" cave=""
  ensure_xserver
  if (( RANDOM % 4 == 0 )); then
    forget=yes fresh=$((fresh + 1))
    rm -f "$RUN/$east_file"
  elif (( RANDOM % 6 == 0 )); then
    cave=yes caves=$((caves + 1))
    rm -f "$RUN/$cave_file"
    (cd "$RUN" && "$ZONE_TOOL" place-player 50000 50000 49999 40 25) || fail "could not put the player in the cave"
  fi
  start_game
  local delay=$(( RANDOM % 2500 + 100 ))
  ( sleep "$(awk -v d="$delay" 'BEGIN{printf "%.3f", d / 1000}')"; kill -KILL "$GAME_PID" 2>/dev/null ) &
  local killer=$!
  if window_or_gone; then
    into_play
    # Now and then a session ends by itself before the kill: ESC saves and quits.
    if (( RANDOM % 6 == 0 )); then
      walk 1
      still_running && { send_key Escape; escapes=$((escapes + 1)); }
    else
      walk 6
    fi
  fi
  wait "$killer" 2>/dev/null
  wait_for_exit 20
  [ "$EXIT_CODE" = timeout ] && fail "the game outlived SIGKILL"
  kills=$((kills + 1))
  check_world "SIGKILL after ${delay} ms${forget:+ (east zone forgotten)}${cave:+ (in a forgotten cave)}"
  if [ -n "$forget" ]; then
    [ -e "$RUN/$east_file" ] && fresh_made=$((fresh_made + 1))
    restore_walk
  elif [ -n "$cave" ]; then
    [ -e "$RUN/$cave_file" ] && caves_made=$((caves_made + 1))
    restore_walk
  fi
}

# One session in play ended by SIGTERM or the close button at a random
# moment of the walk: it must save and quit with 0 and leave no temporary.
polite_session() {
  local how=$1
  ensure_xserver
  # Temporaries older than this were left by kills before; they stay until
  # their file is written again, and are allowed.
  touch "$RUN/session-start"
  start_game
  window_or_gone || { lost_server && return; fail "the game ended by itself on the way to $how: $(cat "$RUN/game.out")"; }
  into_play
  still_running || { lost_server && return; fail "the game ended by itself before $how: $(cat "$RUN/game.out")"; }
  walk $(( RANDOM % 3 + 1 ))
  sleep 0.$(( RANDOM % 9 ))
  # The saved age before this session: its own save must go past it.
  local age_before=$last_age
  if [ "$how" = SIGTERM ]; then
    kill -s TERM "$GAME_PID"; terms=$((terms + 1))
  else
    "$CLOSE_WINDOW" "$GAME_WIN" || fail "could not press the close button"; closes=$((closes + 1))
  fi
  wait_for_exit 30
  [ "$EXIT_CODE" = 0 ] || { lost_server && return; fail "exit code $EXIT_CODE after $how (seed $SEED): $(cat "$RUN/game.out")"; }
  local left
  left=$(find "$RUN/gamedata" -name '*.tmp' -newer "$RUN/session-start")
  [ -z "$left" ] || fail "$how left a temporary (seed $SEED): $left"
  [ -e "$RUN/gamedata/player0.dat" ] || fail "$how did not save slot 0"
  check_world "$how"
  [ "$last_age" -gt "$age_before" ] ||
    fail "$how did not save the session's play: slot 0 still at age $last_age (seed $SEED)"
}

start_xvfb
# A first clean run makes the world and slot 0; the start zone and its east
# neighbour become open floor, so that the runs reach the edges.
first_run
for x in 49999 50000 50001; do
  (cd "$RUN" && "$ZONE_TOOL" open "$x" 50000 50000) || fail "could not lay open floor"
done
# A second run takes the player to the east edge (a run stops there) and
# saves him there.
start_game
wait_for_window
enter_play
send_key Right 0.05; sleep 0.05; send_key Right 0.05
sleep 20
still_running || fail "the game ended on the run east: $(cat "$RUN/game.out")"
send_key Escape
wait_for_exit 30
[ "$EXIT_CODE" = 0 ] || fail "the run east ended with $EXIT_CODE: $(cat "$RUN/game.out")"
check_world "the run east"

echo "torture: set up, $(cd "$RUN" && "$ZONE_TOOL" check | grep '^slot 0')"

# The three kinds of end, shuffled.
plan=()
for i in $(seq 1 "$KILLS"); do plan+=(KILL); done
for i in $(seq 1 "$TERMS"); do plan+=(SIGTERM); done
for i in $(seq 1 "$CLOSES"); do plan+=(close); done
for ((i = ${#plan[@]} - 1; i > 0; i--)); do
  j=$(( RANDOM % (i + 1) )); t=${plan[i]}; plan[i]=${plan[j]}; plan[j]=$t
done
n=0
for how in "${plan[@]}"; do
  n=$((n + 1))
  if [ "$how" = KILL ]; then kill_session; else polite_session "$how"; fi
  (( n % 25 == 0 )) && echo "torture: $n of ${#plan[@]} ends, $files file reads so far"
done
echo "crash torture (seed $SEED): $kills SIGKILL, $terms SIGTERM, $closes close button ($escapes ESC quits on the way);" \
  "$fresh kills with the east zone forgotten ($fresh_made made it anew before the kill)," \
  "$caves in a forgotten cave ($caves_made made it before the kill);" \
  "$checks checks of gamedata/, $files file reads, $failures failures ($lost sessions lost their X server, $servers restarts); slot 0 ends at age $last_age play $last_play;" \
  "last check: $(cd "$RUN" && "$ZONE_TOOL" check | grep -v '^slot [1-9]' | tr '\n' ' ')"
