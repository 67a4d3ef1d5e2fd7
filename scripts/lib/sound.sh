# Sourced. start_sound: a private PulseAudio server whose one sink, a null
# sink, takes the sound of programs started after it (PULSE_SERVER), for a
# machine with no sound card or a run under a private X server. record_sound
# and stop_recording FILE.wav keep what the sink played; sound_level tells how
# loud it was. stop_sound ends them.
SOUND_SINK=tobrin_demo

start_sound() {
  SOUND_DIR=$(mktemp -d)
  # Its socket and state in that folder, none in the user's.
  HOME=$SOUND_DIR XDG_RUNTIME_DIR=$SOUND_DIR PULSE_RUNTIME_PATH=$SOUND_DIR \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --system=no --load="module-native-protocol-unix socket=$SOUND_DIR/native auth-anonymous=1" \
    --load="module-null-sink sink_name=$SOUND_SINK" --load=module-always-sink \
    >"$SOUND_DIR/server.log" 2>&1 &
  SOUND_PID=$!
  export PULSE_SERVER=unix:$SOUND_DIR/native
  # A program started before the server answers would find no sound at all.
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$SOUND_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the sound server did not start:"
  cat "$SOUND_DIR/server.log"
  return 1
}

record_sound() {
  parec -d "$SOUND_SINK.monitor" --format=s16le --rate=44100 --channels=1 --raw \
    >"$SOUND_DIR/recording.raw" &
  RECORD_PID=$!
}

stop_recording() {
  kill "$RECORD_PID" 2>/dev/null || true
  wait "$RECORD_PID" 2>/dev/null || true
  RECORD_PID=
  ffmpeg -y -loglevel error -f s16le -ar 44100 -ac 1 -i "$SOUND_DIR/recording.raw" "$1"
}

# sound_level FILE: "PEAK MEAN" in dBFS; silence is -91, ffmpeg's floor.
sound_level() {
  ffmpeg -hide_banner -nostats -i "$1" -af volumedetect -f null - 2>&1 |
    awk '/max_volume:/ { peak = $(NF - 1) } /mean_volume:/ { mean = $(NF - 1) }
         END { print (peak == "" ? -91 : peak), (mean == "" ? -91 : mean) }'
}

stop_sound() {
  [ -z "${RECORD_PID:-}" ] || kill "$RECORD_PID" 2>/dev/null || true
  if [ -n "${SOUND_PID:-}" ]; then
    kill "$SOUND_PID" 2>/dev/null || true
    wait "$SOUND_PID" 2>/dev/null || true
  fi
  [ -z "${SOUND_DIR:-}" ] || rm -rf "$SOUND_DIR"
  SOUND_PID=''
  SOUND_DIR=''
}
