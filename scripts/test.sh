#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
dir=${BUILD_DIR:-$here/build-test}
BUILD_DIR="$dir" bash "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=Debug -DOMBREX_SANITIZE=ON -DOMBREX_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 600
