#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/). Extra arguments go to cmake.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$here/build}
# A compiler cache, where the machine has one, makes a rebuild from a new clone cheap.
cache=()
if command -v ccache >/dev/null 2>&1 && [[ " $* " != *COMPILER_LAUNCHER* ]]; then
  cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$dir" "${cache[@]}" "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
