#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/). Extra arguments go to cmake.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
