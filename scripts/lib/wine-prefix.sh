# Sourced. The one place that makes a Wine prefix for the Windows programs,
# with a folder as its CD-ROM drive E:. Used by scripts/wine-env (the tests'
# prefix), the end-to-end tests (tests/app/win32/e2e.sh, which the
# screenshot and the load figures run too) and `scripts/run-demo --windows`.
# Needs DISPLAY: a prefix first used without one breaks later GUI calls.
#
#   wine_use PREFIX       runs Wine in PREFIX with the project's settings
#   wine_make_prefix [DISC]
#                         makes the prefix when missing; given DISC, a folder,
#                         maps it as CD-ROM drive E:; leaves no server running
#   wine_map_disc DISC    puts another folder in drive E:
#   wine_keep_server      one server for the runs that follow, so each starts
#                         quickly; the prefix's background services started
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

wine_use() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# Wine's background processes keep the descriptors they are given: none of
# them may hold a caller's output open, so every call here gets none.
wine_stop_server() {
  "$WINESERVER" -k >/dev/null 2>&1 </dev/null || true
  "$WINESERVER" -w >/dev/null 2>&1 </dev/null || true
}

wine_make_prefix() {
  mkdir -p "$WINEPREFIX"
  wine_stop_server
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 </dev/null
  [ -n "${1:-}" ] || return 0
  wine_map_disc "$1"
  "$WINE" reg add 'HKLM\Software\Wine\Drives' /v e: /d cdrom /f >/dev/null 2>&1 </dev/null
  # The drive types are read when the prefix's services start.
  wine_stop_server
}

wine_map_disc() { ln -sfn "$1" "$WINEPREFIX/dosdevices/e:"; }

wine_keep_server() {
  wine_stop_server
  "$WINESERVER" -p >/dev/null 2>&1 </dev/null
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null || true
}
