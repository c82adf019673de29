#!/usr/bin/env bash
# Runs one test program with a home folder of its own, made for this run and removed after it:
# whatever the program writes into the user's folders (data, configuration, cache, documents,
# Qt's test-mode folders) stays out of the real ones.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/quorel-test-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
# Compiled code only, shared by the suite's runs when QUOREL_TEST_CACHE names a folder: the QML
# the views compile (Qt's cache of the application's folders, in and out of test mode) and the
# shaders the software renderer compiles. Each entry names its source and that source's version,
# so a changed file is compiled again; nothing a test reads or writes of its own is shared.
if [ -n "${QUOREL_TEST_CACHE:-}" ]; then
  mkdir -p "$QUOREL_TEST_CACHE/qml" "$QUOREL_TEST_CACHE/mesa"
  for cache in "$home/.qttest/cache/Quorel/Quorel" "$XDG_CACHE_HOME/Quorel/Quorel"; do
    mkdir -p "$cache" && ln -s "$QUOREL_TEST_CACHE/qml" "$cache/qmlcache"
  done
  export MESA_SHADER_CACHE_DIR="$QUOREL_TEST_CACHE/mesa"
fi
"$@"
