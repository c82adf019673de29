#!/usr/bin/env bash
# Installs what is missing, checks formatting and QML, builds everything and runs the whole
# suite. Tests that need a keyring get a real Secret Service on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
jobs="${JOBS:-$(nproc)}"

scripts/install-deps.sh

echo "== format"
scripts/check-format.sh

echo "== build"
start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
echo "build took $(( $(date +%s) - start ))s"

echo "== qmllint"
cmake --build "$build" --target all_qmllint

echo "== tests"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  printf "quorel-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  ctest --test-dir "$0" --output-on-failure -j "$1"
' "$build" "$jobs"
