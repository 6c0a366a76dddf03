#!/usr/bin/env bash
# Usage: smoke_test.sh PROGRAM
# Starts the real program on a virtual X server, waits for its first lamp frame, takes a
# screenshot and checks that the lamp row shows bulbs: the pictures' pure blue background
# across the row, and the glass of a lit or an unlit bulb.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that no settings file beside the built program is read or written.
cp "$program" "$work/blinkcheck"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$1"
QT_LOGGING_RULES="blinkcheck.frames.debug=true" ./blinkcheck >program.log 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q "first lamp frame shown" program.log && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; cat program.log; exit 1; }
  sleep 0.1
done
grep -q "first lamp frame shown" program.log || { echo "no lamp frame within 10 s"; cat program.log; exit 1; }
# A few tries, since a pattern can have all lamps half faded at one moment.
status=1
for try in 1 2 3 4 5; do
  sleep 0.2
  import -window root "shot$try.png"
  histogram=$(convert "shot$try.png" -format %c histogram:info:-)
  count() { echo "$histogram" | awk -v c="$1" 'index($0, c) { gsub(":", "", $1); print $1; f=1 } END { if (!f) print 0 }'; }
  blue=$(count "#0000FF")
  lit=$(count "#FFECAA")
  unlit=$(count "#242630")
  echo "try $try: blue $blue, lit glass $lit, unlit glass $unlit"
  if [ "$blue" -ge 30000 ] && { [ "$lit" -ge 100 ] || [ "$unlit" -ge 50 ]; }; then
    status=0
    break
  fi
done
kill "$pid"
wait "$pid" || true
exit $status
SESSION

xvfb-run -a -s "-screen 0 1024x600x24" bash "$work/session.sh" "$work"
