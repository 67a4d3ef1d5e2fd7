#!/usr/bin/env bash
# End-to-end tests of tobrin.exe under Wine, with the stand-in Flash host
# library beside it and the probe program watching its windows.
#
#   e2e.sh setup      makes the private prefix (scripts/lib/wine-prefix.sh):
#                     drive E: is a CD-ROM drive mapped to a folder; starts
#                     its wineserver
#   e2e.sh CASE       runs one case (see the case_* functions)
#   e2e.sh cleanup    stops the prefix's wineserver
#
# Environment: E2E_WORK (a folder of the build), TOBRIN_EXE, STANDIN_DLL,
# PROBE_EXE, STUB_EXPLORER (the stand-in explorer.exe that notes its arguments),
# DOWNLOAD_SERVER and PYTHON3 (the tests' download server), and DISPLAY (a
# Wine process without one spoils the prefix).
set -euo pipefail
: "${E2E_WORK:?}" "${TOBRIN_EXE:?}" "${STANDIN_DLL:?}" "${PROBE_EXE:?}"

source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/wine-prefix.sh"
wine_use "$E2E_WORK/prefix"
wine=$WINE
program=$E2E_WORK/program
discs=$E2E_WORK/discs
runtime_size=4096

if [ -z "${DISPLAY:-}" ]; then
  echo "e2e.sh needs DISPLAY: run it from scripts/run-tests, which starts a private X server" >&2
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_eq() {  # WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    fail "$1"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/    /' >&2 || true
  fi
}

# A Unix path as the Windows programs see it (drive Z: is /).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# A runtime image the stand-in accepts (it starts with its marker).
write_runtime() {
  { printf 'TOBRIN-TEST-RUNTIME'; head -c $((runtime_size - 19)) /dev/zero; } >"$1"
}

setup() {
  mkdir -p "$E2E_WORK"
  rm -rf "$discs" "$program" "$E2E_WORK"/run-*
  # A content disc (book.swf a folder, which counts) and an empty disc.
  mkdir -p "$discs/content/book.swf" "$discs/empty"
  printf 'FWS' >"$discs/content/index.swf"
  wine_make_prefix "$discs/content"
  wine_keep_server

  # Drive D: receives downloads.
  rm -rf "$E2E_WORK/drive-d"
  mkdir -p "$E2E_WORK/drive-d"
  ln -sfn "$E2E_WORK/drive-d" "$WINEPREFIX/dosdevices/d:"

  mkdir -p "$program" "$E2E_WORK/run-ok" "$E2E_WORK/run-none" "$E2E_WORK/run-refused"
  # explorer.exe beside the program is found before the system's.
  cp "$TOBRIN_EXE" "$STANDIN_DLL" "${STUB_EXPLORER:?}" "$program/"
  write_runtime "$E2E_WORK/run-ok/Flash11.ocx"
  write_runtime "$program/Flash11.ocx"  # beside the program: must not be used
  printf 'NOT-A-RUNTIME' >"$E2E_WORK/run-refused/Flash11.ocx"
}

cleanup() {
  wine_stop_server
}

# start_program CWD [SCRIPT]: runs tobrin.exe in CWD in the background.
start_program() {
  local cwd=$1 script=${2:-$E2E_WORK/no-script}
  transcript=$E2E_WORK/$case.transcript
  rm -f "$transcript"
  (cd "$cwd" && STANDIN_TRANSCRIPT=$(winpath "$transcript") STANDIN_SCRIPT=$(winpath "$script") \
    STANDIN_LOAD_DELAY_MS=${load_delay_ms:-0} STANDIN_LOAD_RUN=${load_run:-} TOBRIN_STUB_LOG=$(winpath "$E2E_WORK/$case.explorer") \
    exec "$wine" "$program/tobrin.exe") >"$E2E_WORK/$case.out" 2>&1 </dev/null &
  program_pid=$!
}

# wait_program SECONDS: waits for the program to end; its status in $status.
wait_program() {
  local tenths=$(($1 * 10))
  while kill -0 "$program_pid" 2>/dev/null && [ $tenths -gt 0 ]; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program did not end"
    kill "$program_pid" 2>/dev/null || true
  fi
  status=0
  wait "$program_pid" || status=$?
}

probe() { "$wine" "$PROBE_EXE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

transcript_text() { [ -f "$transcript" ] && tr -d '\r' <"$transcript" || true; }

loaded="FPC_LoadOCXCodeFromMemory $runtime_size accepted"
started="$loaded
FPC_GetClassAtomW runtime
FPC_EnableFullScreen 1
FPC_LoadMovieW 0 E:\\index.swf"
unloaded="FPC_UnloadCode runtime controls-gone"
playing="title=Lirasol caption=0 maximized=1 minimized=0 visible=1 topmost=1 flash-visible=1 flash-fills=1"
request() { printf '<invoke name="%s" returntype="xml"><arguments></arguments></invoke>' "$1"; }

splash="splash centred=1 picture=500x120"
# The message of a runtime the library cannot load.
runtime_failure_box="caption=tobrin
text=FPC_LoadOCXCodeFromMemory() failed
icon=warning
owner=none"

# Content on E:: the splash while the runtime loads, then the player window
# maximised without caption, topmost, the Flash control over the whole client
# area, index.swf playing; the close box ends the program.
case_content() {
  load_delay_ms=3000 start_program "$E2E_WORK/run-ok"
  expect_eq "splash while loading" "$(probe splash 30000)" "$splash"
  expect_eq "player window" "$(probe player 30000)" "$playing"
  expect_eq "splash once playing" "$(probe splash 0)" "no splash"
  probe close 10000 >/dev/null || fail "close"
  wait_program 30
  expect_eq "exit status" "$status" 0
  expect_eq "transcript" "$(transcript_text)" "$started
$unloaded"
}

# No content disc: the user is told, the program ends, no Flash window.
case_no_content() {
  wine_map_disc "$discs/empty"
  start_program "$E2E_WORK/run-ok"
  local box
  box=$(probe box 30000) || fail "no message box"
  wine_map_disc "$discs/content"
  expect_eq "message box" "$box" "caption=tobrin
text=未找到《Calvenor》
icon=none
owner=Lirasol"
  wait_program 30
  expect_eq "transcript" "$(transcript_text)" "$loaded
FPC_UnloadCode runtime controls-gone"
}

# No Flash11.ocx in the current folder (one lies beside the program). The
# splash stays up behind the message.
case_no_runtime() {
  start_program "$E2E_WORK/run-none"
  expect_eq "splash" "$(probe splash 30000)" "$splash"
  expect_eq "message box" "$(probe box 30000)" "$runtime_failure_box"
  wait_program 30
  expect_eq "transcript" "$(transcript_text)" ""
}

# An image the library refuses: the same message, nothing unloaded.
case_refused_runtime() {
  start_program "$E2E_WORK/run-refused"
  expect_eq "message box" "$(probe box 30000)" "$runtime_failure_box"
  wait_program 30
  expect_eq "transcript" "$(transcript_text)" "FPC_LoadOCXCodeFromMemory 13 refused"
}

# The movie's calls, each answered as the movie expects, the window states
# they cause, the playlist moves, and flashClose ending the program.
case_movie_calls() {
  local script=$E2E_WORK/$case.script
  {
    request normalShow; echo
    request windownSmall; echo
    request fullScreenShow; echo
    request getRunPath; echo
    request setGlobal:unit-3; echo
    request getGlobal:unit; echo
    request getGlobal:none; echo
    request getSWFIndexFromName:start; echo
    request 'cTrace:hello &amp; bye'; echo
    request noSuchCall; echo
    echo '<request><invoke name="flashClose"/></request>'
    echo '!null'
    request skipSWF; echo
    echo ---
    request skipSWF; echo
    request gotoSWF1; echo
    echo ---
    request flashClose; echo
  } >"$script"
  start_program "$E2E_WORK/run-ok" "$script"
  wait_program 60
  expect_eq "exit status" "$status" 0
  local dir full="state caption=0 maximized=1 minimized=0 fills=1"
  dir=$(winpath "$E2E_WORK/run-ok")
  expect_eq "transcript" "$(transcript_text)" "$started
call $(request normalShow)
result 1 no reply
state caption=1 maximized=0 minimized=0 fills=1
call $(request windownSmall)
result 1 no reply
state caption=1 maximized=0 minimized=1 fills=1
call $(request fullScreenShow)
result 1 no reply
$full
call $(request getRunPath)
result 1 reply <string>$dir</string>
$full
call $(request setGlobal:unit-3)
result 1 no reply
$full
call $(request getGlobal:unit)
result 1 reply <string>3</string>
$full
call $(request getGlobal:none)
result 1 no reply
$full
call $(request getSWFIndexFromName:start)
result 1 reply <string>1</string>
$full
call $(request 'cTrace:hello &amp; bye')
result 1 no reply
$full
call $(request noSuchCall)
result 1 no reply
$full
call <request><invoke name=\"flashClose\"/></request>
result 1 no reply
$full
call !null
result 1 no reply
$full
call $(request skipSWF)
result 1 no reply
$full
FPC_LoadMovieW 0 start
call $(request skipSWF)
result 1 no reply
$full
call $(request gotoSWF1)
result 1 no reply
$full
FPC_LoadMovieW 0 start
call $(request flashClose)
result 1 no reply
$full
$unloaded"
}

# A skip to movie 0: the invalid-argument message with the stop icon, and the
# program goes on.
case_skip_error() {
  local script=$E2E_WORK/$case.script
  { request gotoSWF0; echo; request getSWFIndexFromName:start; echo; } >"$script"
  start_program "$E2E_WORK/run-ok" "$script"
  expect_eq "message box" "$(probe box 30000)" "caption=tobrin
text=遇到不适当的参数。
icon=stop
owner=Lirasol"
  expect_eq "player window after the message" "$(probe player 30000)" "$playing"
  probe close 10000 >/dev/null || fail "close"
  wait_program 30
  expect_eq "exit status" "$status" 0
  local full="state caption=0 maximized=1 minimized=0 fills=1"
  expect_eq "transcript" "$(transcript_text)" "$started
call $(request gotoSWF0)
result 1 no reply
$full
call $(request getSWFIndexFromName:start)
result 1 reply <string>1</string>
$full
$unloaded"
}

# Whether the stand-in explorer has noted a whole start in LOG: the number of
# its arguments, then each one a line (tests/support/argument_recorder.h).
noted_start() { [ -f "$1" ] && [ "$(wc -l <"$1")" -gt "$(head -n 1 "$1")" ] 2>/dev/null; }

# "OpenFlashFiles": the path, blanks and all, reaches explorer as one argument.
case_open_folder() {
  local script=$E2E_WORK/$case.script log=$E2E_WORK/$case.explorer
  rm -f "$log"
  { request 'OpenFlashFiles:C:\My Courses\unit 1'; echo; request flashClose; echo; } >"$script"
  start_program "$E2E_WORK/run-ok" "$script"
  wait_program 30
  local tenths=100
  while ! noted_start "$log" && [ $tenths -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  expect_eq "explorer's arguments" "$(cat "$log" 2>/dev/null)" "1
C:\My Courses\unit 1"
}

# "GetFlashFiles": the body lands in d:/qavo.rar; a server that cannot be
# reached is reported to the user and the program goes on.
case_download() {
  local server=$E2E_WORK/server script=$E2E_WORK/$case.script target=$E2E_WORK/drive-d/qavo.rar
  rm -rf "$server" "$target"
  mkdir -p "$server"
  : >"$server/lease"
  "${PYTHON3:?}" "${DOWNLOAD_SERVER:?}" "$server" >/dev/null 2>&1 </dev/null &
  local server_pid=$! tenths=100
  while [ ! -f "$server/port" ] && [ $tenths -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  local port
  port=$(cat "$server/port")
  # Port 9 (discard) has no listener on the loopback interface here.
  { request "GetFlashFiles:http://127.0.0.1:$port/bytes/100000"; echo
    request "GetFlashFiles:http://127.0.0.1:9/bytes/10"; echo
    request getSWFIndexFromName:start; echo; } >"$script"
  start_program "$E2E_WORK/run-ok" "$script"
  local box
  box=$(probe box 30000)
  echo "network failure message: $(grep '^text=' <<<"$box")"
  grep -q '^text=.' <<<"$box" || fail "the network failure message has no text"
  expect_eq "network failure message" "$(grep -v '^text=' <<<"$box")" "caption=tobrin
icon=stop
owner=Lirasol"
  probe close 10000 >/dev/null || fail "close"
  wait_program 30
  rm -f "$server/lease"
  wait "$server_pid" || true
  expect_eq "downloaded bytes" "$(cmp <("$PYTHON3" -c '
import sys
sys.stdout.buffer.write(bytes((i * 31 + 7) % 251 for i in range(100000)))') "$target" && echo same)" "same"
  local full="state caption=0 maximized=1 minimized=0 fills=1"
  expect_eq "transcript" "$(transcript_text)" "$started
call $(request "GetFlashFiles:http://127.0.0.1:$port/bytes/100000")
result 1 no reply
$full
call $(request "GetFlashFiles:http://127.0.0.1:9/bytes/10")
result 0 no reply
$full
call $(request getSWFIndexFromName:start)
result 1 reply <string>1</string>
$full
$unloaded"
}

# Load (tests/support/win32/standin_load.h): 10,000 rounds of every kind of call,
# then 10 movie loads by "gotoSWF1"; every reply right, no other load, and
# the process's memory flat after the first 1,000 rounds: 81,000 further
# calls leaking 200 bytes each would add 15 MiB, beyond the bound. Prints
# the figures.
case_load() {
  local bound_kib=$((12 * 1024))
  load_run=1 start_program "$E2E_WORK/run-ok"
  wait_program 240
  expect_eq "exit status" "$status" 0
  local text want="" round movie
  text=$(transcript_text)
  for round in $(seq 1000 1000 10000); do
    want+="load round=$round movie=1 calls=$((round * 9)) wrong=0"$'\n'
  done
  for movie in $(seq 2 11); do
    round=$((10000 + (movie - 1) * 100))
    want+="load round=$round movie=$movie calls=$((round * 9)) wrong=0"$'\n'
  done
  expect_eq "reports" "$(grep '^load ' <<<"$text" | sed 's/ ms=.*//')" "${want%$'\n'}"
  expect_eq "movie loads" "$(grep '^FPC_LoadMovieW' <<<"$text")" "FPC_LoadMovieW 0 E:\\index.swf
$(for _ in $(seq 10); do echo 'FPC_LoadMovieW 0 start'; done)"
  expect_eq "end" "$(tail -1 <<<"$text")" "$unloaded"
  grep '^load round=' <<<"$text" | awk -v bound="$bound_kib" '
    { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      rate = (v["ms"] > 0) ? (v["calls"] - last) * 1000 / v["ms"] : 0
      last = v["calls"]
      if (NR == 1) printf "load: rounds  movie  calls/s  working set MiB  private MiB\n"
      printf "load: %6d  %5d  %7.0f  %15.1f  %11.1f\n", v["round"], v["movie"], rate,
             v["working_set_kib"] / 1024, v["private_kib"] / 1024
      if (v["round"] == 1000) { ws = v["working_set_kib"]; pv = v["private_kib"] }
      if (v["round"] == 10000) { ws = v["working_set_kib"] - ws; pv = v["private_kib"] - pv }
    }
    END {
      printf "load: growth from 1,000 to 10,000 rounds: working set %.1f MiB, private %.1f MiB\n",
             ws / 1024, pv / 1024
      exit (ws < bound && pv < bound) ? 0 : 1
    }' || fail "memory grew by more than $((bound_kib / 1024)) MiB"
}

# Not a test: the running program's picture, for the eye (SCREENSHOT=file).
case_screenshot() {
  start_program "$E2E_WORK/run-ok"
  probe player 30000
  import -display "$DISPLAY" -window root "${SCREENSHOT:?}"
  probe close 10000 >/dev/null || true
  wait_program 30
}

case=${1:?usage: e2e.sh setup|cleanup|CASE}
case $case in
  setup) setup ;;
  cleanup) cleanup ;;
  *)
    "case_$case"
    if [ $failures -gt 0 ]; then
      echo "--- program output" >&2
      cat "$E2E_WORK/$case.out" >&2 || true
      exit 1
    fi
    echo "passed: $case"
    ;;
esac
