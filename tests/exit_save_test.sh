#!/usr/bin/env bash
# Usage: exit_save_test.sh PROGRAM
# Runs the real program on a virtual X server, saves a pattern file through its save
# handler, and ends it in each way a session can end: SIGTERM, SIGINT, SIGHUP, the X
# server going away, and SIGTERM under nohup followed by a hangup during the shutdown.
# Each time the settings file beside the program must name the saved file afterwards,
# and must not exist before the program ends. Last, SIGTERM while the start-up error
# box is open (the remembered file is too large) must end the program.
set -euo pipefail
# Job control, so the program does not start with SIGINT ignored as a background job.
set -m
program=$1
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on a free display; sets xvfb_pid and DISPLAY.
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}

stop_x() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

failures=0
for way in TERM INT HUP xserver nohup; do
  run=$work/$way
  mkdir "$run"
  # A copy of its own, so that its settings file lands in the run's folder.
  cp "$program" "$run/blinkcheck"
  start_x
  if [ "$way" = nohup ]; then
    (trap '' HUP; exec env BLINKCHECK_TEST=1 BLINKCHECK_TEST_SAVE="$run/saved.txt" \
      "$run/blinkcheck" >"$run/log" 2>&1) &
  else
    BLINKCHECK_TEST=1 BLINKCHECK_TEST_SAVE="$run/saved.txt" "$run/blinkcheck" >"$run/log" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 100); do
    [ -s "$run/saved.txt" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  if [ ! -s "$run/saved.txt" ]; then
    echo "$way: the pattern was not saved"; cat "$run/log"; failures=$((failures + 1))
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; stop_x
    continue
  fi
  if [ -e "$run/blinkcheck.sys" ]; then
    echo "$way: the settings file was written before the program ended"; failures=$((failures + 1))
  fi
  if [ "$way" = xserver ]; then
    stop_x
  elif [ "$way" = nohup ]; then
    # the hangup must stay ignored while the program shuts down
    kill -TERM "$pid"
    while kill -HUP "$pid" 2>/dev/null; do sleep 0.005; done
  else
    kill -"$way" "$pid"
  fi
  status=0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$way: the program did not end within 10 s"; failures=$((failures + 1))
    kill -KILL "$pid"
  fi
  wait "$pid" || status=$?
  [ -n "$xvfb_pid" ] && stop_x
  if [ "$way" = nohup ] && [ "$status" -ne 143 ]; then
    echo "nohup: a hangup during the shutdown ended the program (status $status)"
    failures=$((failures + 1))
  fi
  expected="SaveFileName=$run/saved.txt"
  if ! grep -qxF "$expected"$'\r' "$run/blinkcheck.sys" 2>/dev/null; then
    echo "$way: the settings file does not name the saved file (exit status $status)"
    cat "$run/blinkcheck.sys" 2>/dev/null || echo "(no settings file)"
    cat "$run/log"
    failures=$((failures + 1))
  else
    echo "$way: ended with status $status; settings file names the saved file"
  fi
done
run=$work/startbox
mkdir "$run"
cp "$program" "$run/blinkcheck"
head -c $((17 * 1024 * 1024)) /dev/zero >"$run/big.txt"
printf 'SaveFileName=%s\r\n' "$run/big.txt" >"$run/blinkcheck.sys"
start_x
"$run/blinkcheck" >"$run/log" 2>&1 &
pid=$!
sleep 2
kill -TERM "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
status=0
if kill -0 "$pid" 2>/dev/null; then
  echo "startbox: the program did not end within 10 s of SIGTERM"; failures=$((failures + 1))
  kill -KILL "$pid"
fi
wait "$pid" || status=$?
stop_x
if [ "$status" -ne 143 ]; then
  echo "startbox: exit status $status, not 143"; cat "$run/log"; failures=$((failures + 1))
else
  echo "startbox: SIGTERM during the start-up error box ended the program with status 143"
fi
exit $((failures > 0))
