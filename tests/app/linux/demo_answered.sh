#!/usr/bin/env bash
# Plays the demo course with PROGRAM ARGS... under the test display and looks
# at the screen, as its user would, until the menu shows the reply to its
# first call and the cover picture it loads from the disc; then closes the
# window and waits for the program to end.
# Usage: demo_answered.sh PROGRAM [ARGS...]
#
# The menu draws a reply in its accent colour and a call without one in
# another, and the cover is an orange found nowhere else on the menu: the
# colours are enough to tell, without reading the text.
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "no display: run under the test X server"; exit 1; }

run=$(mktemp -d)
shot=$run/screen.png
pid=
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  rm -rf "$run"
}
trap finish EXIT

# An empty folder: nothing the program needs may come from where it starts.
(cd "$run" && exec "$@") >"$run/program.log" 2>&1 &
pid=$!

deadline=$((SECONDS + 120))  # a loaded two-core machine starts slowly
window=
while [ -z "$window" ]; do
  window=$(xdotool search --onlyvisible --name '^Lirasol$' 2>/dev/null | head -n 1 || true)
  if [ -z "$window" ]; then
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended without a window:"; cat "$run/program.log"; exit 1
    fi
    [ $SECONDS -lt $deadline ] || { echo "no player window"; cat "$run/program.log"; exit 1; }
    sleep 0.5
  fi
done

# Pixels of COLOUR in the stage rectangle X Y W H (the menu's 1024 x 768
# stage is shown whole and centred in the window).
count() {
  local colour=$1 x=$2 y=$3 w=$4 h=$5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$shot"
  local crop
  crop=$(awk -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" \
    -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN {
      s = W / 1024; if (H / 768 < s) s = H / 768
      printf "%dx%d+%d+%d", w * s, h * s, X + (W - 1024 * s) / 2 + x * s, Y + (H - 768 * s) / 2 + y * s
    }')
  convert "$shot" -crop "$crop" +repage -fuzz 6% -fill black +opaque "$colour" \
    -fill white -opaque "$colour" -format '%[fx:round(mean * w * h)]' info:
}

reply=0 cover=0
while :; do
  # The reply line, right of its label; the cover band below it.
  reply=$(count '#2E7D32' 170 550 830 50)
  cover=$(count '#EF6C00' 40 630 560 100)
  [ "$reply" -lt 40 ] || [ "$cover" -lt 20000 ] || break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended:"; cat "$run/program.log"; exit 1
  fi
  if [ $SECONDS -ge $deadline ]; then
    echo "not seen: reply pixels $reply (40 wanted), cover pixels $cover (20000 wanted)"
    cp "$shot" "${TMPDIR:-/tmp}/tobrin-demo-not-answered.png"
    echo "the screen: ${TMPDIR:-/tmp}/tobrin-demo-not-answered.png"
    cat "$run/program.log"
    exit 1
  fi
  sleep 0.5
done
echo "first call answered (reply pixels $reply); cover shown (cover pixels $cover)"

wmctrl -i -c "$window"
for _ in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; exit 0; }
  sleep 0.5
done
echo "the program did not end when its window was closed"
exit 1
