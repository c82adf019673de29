#!/usr/bin/env bash
# Installs what is missing, checks formatting and QML, builds the program and runs the whole
# suite: the sanitizer build carries every test, the normal build the soak runs and the tests
# that need a build without the sanitizers. Tests that need a keyring get a real Secret Service
# on a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
jobs="${JOBS:-$(nproc)}"

scripts/install-deps.sh

echo "== format"
scripts/check-format.sh

echo "== build"
start=$(date +%s)
# QML is not compiled ahead of time for the tests (see QUOREL_QML_CACHEGEN): the views load it
# as is, and the build saves qmlcachegen's code.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOREL_QML_CACHEGEN=OFF >/dev/null
cmake --build "$build" -j "$jobs"
echo "build took $(( $(date +%s) - start ))s"

echo "== qmllint"
cmake --build "$build" --target all_qmllint

echo "== tests"
export QT_QPA_PLATFORM=offscreen
# The web engine's tests (label "media") run Chromium as the suite's user, root on CI, where its
# sandbox cannot start; only the test run turns it off, never the application.
export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
# Tests of the views (label ui) run on an X server of their own each, on the xcb platform and
# the threaded render loop (tests/on-own-display.sh); the others get a private Xvfb here, so that
# views any of them shows draw through OpenGL (llvmpipe) on the offscreen platform.
run_tests() { # <build dir> [ctest arguments...]
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- bash -c '
    printf "quorel-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
    # A private sound server with a null sink and a 440 Hz sine source: audio tests play and
    # record for real, and nothing is heard.
    # QUOREL_REQUIRE_AUDIO turns their skip on a machine without sound into a failure.
    pulse_dir=$(mktemp -d)
    export PULSE_SERVER="unix:$pulse_dir/native" PULSE_RUNTIME_PATH="$pulse_dir" QUOREL_REQUIRE_AUDIO=1
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
      --load="module-null-sink sink_name=quorel_null" \
      --load="module-sine-source source_name=quorel_sine frequency=440 rate=44100" \
      --load="module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
      >"$pulse_dir/log" 2>&1 &
    pulse=$!
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-source quorel_sine >/dev/null 2>&1 || true
    dir="$1"; shift
    status=0
    ctest --test-dir "$dir" --output-on-failure "$@" || status=$?
    kill "$pulse" 2>/dev/null; wait "$pulse" 2>/dev/null || true
    rm -rf "$pulse_dir"
    exit "$status"
  ' run-tests "$@"
}
# The normal build's default target holds only the tests that need it (see tests/CMakeLists.txt).
run_tests "$build" -j "$jobs" -L "soak|unsanitized|media"

# Everything again under AddressSanitizer and UndefinedBehaviorSanitizer, every test with it:
# lifetimes of coroutines, workers and replies are where faults hide, and the views' items share
# their data with the render thread. Leak checks are off (Qt's own process-lifetime allocations
# would drown them); the suppressions name faults of system libraries only. This build is made
# with clang so that the same build serves the fuzz targets (libFuzzer): App's logic carries the
# fuzzer's coverage hooks.
echo "== sanitizers"
asan="${build}-asan"
start=$(date +%s)
scripts/configure-asan.sh "$asan" >/dev/null
cmake --build "$asan" -j "$jobs"
echo "sanitizer build took $(( $(date +%s) - start ))s"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/tests/asan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests "$asan" -j "$jobs" -L "unit|net|ui"

# Every parser of outside input under libFuzzer for a short while (FUZZ_SECONDS each, 20 by
# default); `make fuzz` runs them longer.
echo "== fuzz"
scripts/fuzz.sh "$asan" "${FUZZ_SECONDS:-20}"
