#!/usr/bin/env bash
# Runs one test program with a home folder of its own, made for this run and removed after it:
# whatever the program writes into the user's folders (data, configuration, cache, documents,
# Qt's test-mode folders) stays out of the real ones.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/quorel-test-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
"$@"
