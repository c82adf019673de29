#!/usr/bin/env bash
# make run: the loopback test server's demo workspace on 127.0.0.1 and the application against
# it (the build's default server, ":8787" unless configured otherwise). The server stops when
# the application ends. Sign in as "demo" with the password "demo", or with any mobile number
# and the code 12345 (see tests/server/README.md).
set -euo pipefail
build=${1:-build}
port=${QUOREL_DEMO_PORT:-8787}
server="$build/tests/server/quorel-test-server"
app="$build/src/host/Quorel"

pid=""
if [ -x "$server" ]; then
  "$server" --port "$port" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
else
  echo "run-demo: $server is missing; the application starts without the demo workspace" >&2
fi
"$app"
