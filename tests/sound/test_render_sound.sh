# A sample and a tune of the built datafile played through the game's own
# sound installation into a file-backed ALSA device: the default PCM of an
# .asoundrc in a temporary HOME writes raw audio to a file, which the
# program then checks. The library's sound needs its X11 system driver, so a
# private Xvfb runs for the length of the test.
#   test_render_sound.sh <render_sound> <2871.dat> [--all]
set -u

PROGRAM=$1
DATAFILE=$2
WORK=$(mktemp -d /tmp/game2871-sound-XXXXXX)
XVFB_PID=""

cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/home/.config"
cat >"$WORK/home/.asoundrc" <<ASOUNDRC
pcm.!default {
  type file
  slave.pcm "null"
  file "$WORK/capture.raw"
  format "raw"
}
ASOUNDRC

mkfifo "$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
if ! read -r -t 20 display <"$WORK/displayfd"; then
  echo "FAIL: Xvfb did not start" >&2
  exit 1
fi

# ALSA complains on stderr that the machine has no sound card to control;
# that is expected here and shown only when the check fails.
(cd "$WORK" && DISPLAY=":$display" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
  timeout 90 "$PROGRAM" "$DATAFILE" "$WORK/capture.raw" "${3:-}") 2>"$WORK/stderr.log"
status=$?
if [ $status -ne 0 ]; then
  [ $status -eq 124 ] && echo "FAIL: the program did not finish in time" >&2
  cat "$WORK/stderr.log" >&2
fi
exit $status
