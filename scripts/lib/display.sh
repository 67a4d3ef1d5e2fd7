# Sourced. start_display: a private X server (and a window manager, which
# maximise, minimise and full screen need) for GUI tests; stopped on exit.
start_display() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$fd_file")"
  rm -f "$fd_file"
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  trap stop_display EXIT
}

stop_display() {
  [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
}
