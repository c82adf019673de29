#!/usr/bin/env bash
# Configures the sanitizer build: everything (logic, views, host, tests) under AddressSanitizer
# and UndefinedBehaviorSanitizer, compiled with clang and carrying the fuzz targets (see
# docs/slices/build.md). QML is loaded as is, as in the test build.
#   scripts/configure-asan.sh <build dir>
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:?usage: scripts/configure-asan.sh <build dir>}"
# A folder configured with another compiler (gcc, before) is made again from scratch: CMake
# does not switch the compiler of a configured folder.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUOREL_SANITIZE=ON -DQUOREL_FUZZ=ON -DQUOREL_QML_CACHEGEN=OFF
