#!/usr/bin/env bash
# Runs one test program of the views on an X server of its own: a private Xvfb and the xcb
# platform, where Qt Quick draws through OpenGL on its threaded render loop, as the application
# does on a desktop. Each window then has a render thread: painted items are drawn there, and
# what they share with the items' thread is exercised. Each test has its own server: tests
# running side by side do not take each other's focus or activation. Without Xvfb the program
# runs on the offscreen platform instead.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorel-display.XXXXXX") || exit 1
# Xvfb picks a free display and writes its number to descriptor 3 once it accepts clients; it
# ends by itself when the program's last connection closes, however the program ended.
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -terminate 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
stop() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
for _ in $(seq 200); do
  [ "$(wc -l <"$dir/display")" -ge 1 ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$dir/display")
if [ -z "$display" ]; then
  echo "on-own-display: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
"$@"
