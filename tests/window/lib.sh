# Shared by the windowed tests: a private Xvfb, the game started in a fresh
# run folder, keys sent to the game's window (never focusing it: a focus change
# switches the game out, which saves and quits), screenshots kept.
set -u

GAME=$1
DATAFILE=$2
SHOTS=$3
mkdir -p "$SHOTS"
RUN=$(mktemp -d /tmp/game2871-window-XXXXXX)
XVFB_PID=""
GAME_PID=""
GAME_WIN=""

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$RUN"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Several tests start their servers at once: each picks its display number
# under a lock (the numbers it finds taken are what it logs as failed
# listeners), and a server that dies or does not answer is started again.
start_xvfb() {
  local attempt
  for attempt in 1 2 3 4 5; do
    try_xvfb && return 0
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    sleep 0.$((RANDOM % 9 + 1))
  done
  fail "Xvfb did not start: $(cat "$RUN/xvfb.log")"
}

try_xvfb() {
  local fifo="$RUN/displayfd" n="" i
  rm -f "$fifo"
  mkfifo "$fifo"
  exec 9>/tmp/game2871-xvfb.lock
  flock 9
  # -noreset: a server resets when its last client goes (every time a test's
  # game ends), and a game that connects during the reset is turned away.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$RUN/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t 20 n <"$fifo" || { flock -u 9; return 1; }
  export DISPLAY=":$n"
  # Only start the game once our own server answers.
  for i in $(seq 1 100); do
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      flock -u 9
      return 1
    fi
    if xdpyinfo >/dev/null 2>&1; then
      flock -u 9
      return 0
    fi
    sleep 0.1
  done
  flock -u 9
  return 1
}

# Starts the game in the run folder with the datafile beside it (not with
# "no-datafile").
start_game() {
  [ "${1:-}" = "no-datafile" ] || cp "$DATAFILE" "$RUN/2871.dat"
  (cd "$RUN" && exec "$GAME") >"$RUN/game.out" 2>&1 &
  GAME_PID=$!
}

# Waits for the game's 640x480 window and sets GAME_WIN.
wait_for_window() {
  local i
  for i in $(seq 1 100); do
    GAME_WIN=$(xdotool search --name '^2871$' 2>/dev/null | head -n1)
    [ -n "$GAME_WIN" ] && xwininfo -id "$GAME_WIN" 2>/dev/null | grep -q "IsViewable" && return 0
    kill -0 "$GAME_PID" 2>/dev/null ||
      fail "the game ended before opening its window: $(cat "$RUN/game.out"); X server: $(cat "$RUN/xvfb.log")"
    sleep 0.1
  done
  fail "no game window appeared"
}

# From the title screen into play in slot 0: with no character saved there,
# through the story screen (SPACE) and character creation (ENTER, an
# "Anonymous" character); otherwise the slot loads at once.
enter_play() {
  local saved=""
  [ -e "$RUN/gamedata/player0.dat" ] && saved=yes
  sleep 0.5
  send_key 0
  if [ -z "$saved" ]; then
    sleep 0.4
    send_key space
    sleep 0.4
    send_key Return
  fi
  sleep 1
  still_running || fail "the game ended on the way into play: $(cat "$RUN/game.out")"
}

# A first run through the title screen into slot 0 and out with ESC, which
# must end with 0: it makes the world key, a character in slot 0 and the
# start zone.
first_run() {
  start_game
  wait_for_window
  enter_play
  send_key Escape
  wait_for_exit 30
  [ "$EXIT_CODE" = "0" ] || fail "the first run ended with $EXIT_CODE: $(cat "$RUN/game.out")"
}

# Processor time of the game over $1 seconds, as per cent of one core.
cpu_percent() {
  local hz t0 t1 w0 w1
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
  w0=$(date +%s.%N)
  sleep "$1"
  t1=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
  w1=$(date +%s.%N)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$w0" -v b="$w1" 'BEGIN{printf "%.2f", 100 * t / hz / (b - a)}'
}

window_size() { xwininfo -id "$GAME_WIN" | awk '/^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print w "x" h}'; }

# Holds a key down for a moment: the game polls its keys once per frame.
send_key() {
  xdotool keydown --window "$GAME_WIN" "$1" 2>/dev/null
  sleep "${2:-0.25}"
  xdotool keyup --window "$GAME_WIN" "$1" 2>/dev/null || true  # the game may be gone already
}

# Waits for the library's message box (an xmessage window), keeps a shot of
# it and closes it; fails when none appears.
close_message_box() {
  local i box=""
  for i in $(seq 1 100); do
    box=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box appeared: $(cat "$RUN/game.out")"
  sleep 0.3
  import -window "$box" "$SHOTS/$1.png"
  xdotool windowkill "$box"
}

screenshot() { import -window root -crop 640x480+0+0 "$SHOTS/$1.png"; }

# Mean brightness (0..1) of a channel ("r", "g", "b" or "" for all) of a
# rectangle of a kept screenshot: shot, x, y, width, height, channel.
region_mean() {
  local ch=${6:+.$6}
  convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -format "%[fx:mean$ch]" info:
}

# The share of pixels in a region that are not black: terrain glyphs are
# sparse and may be dim, so this tells drawn from empty where a mean cannot.
region_lit() {
  convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 0 -format "%[fx:mean]" info:
}

# True when a > b for two decimal numbers.
greater() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a > b)}'; }

still_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# Waits up to $1 seconds for the game to end; sets EXIT_CODE ("timeout" if
# it is still running). Not to be called in a subshell: only this shell can
# wait for the game.
EXIT_CODE=""
wait_for_exit() {
  local i
  for i in $(seq 1 $(( $1 * 10 ))); do
    still_running || break
    sleep 0.1
  done
  if still_running; then EXIT_CODE=timeout; return; fi
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=""
}
