#!/usr/bin/env bash
# Installs what the program needs and is missing (not what only the tests
# need: scripts/test.sh adds that), builds, and starts the program on the
# example network.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
BUILD_DIR="$here/build" bash "$here/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBREX_TESTS=OFF -DOMBREX_BENCH=OFF
prog="$here/build/bin/ombrex"
if [ ! -x "$prog" ]; then
  echo "Construido. El programa principal aún no existe en esta versión."
  exit 0
fi
# The program insists on a decimal comma in the regional settings (Qt reads
# the variable; the C library's own locale need not be installed).
exec env LC_NUMERIC=es_ES.UTF-8 "$prog" "$here/build/share/ombrex/ejemplos/ejemplo.red"
