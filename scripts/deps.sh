#!/usr/bin/env bash
# Installs the Debian packages the build and the program need; with
# --pruebas also what only the tests and the benchmarks need (GoogleTest,
# Google Benchmark, openpyxl, poppler-utils to read printed pages back,
# and node with the EPANET engine's npm package).
# Skips what is already there.
set -euo pipefail
pruebas=0
case "${1:-}" in
  "") ;;
  --pruebas) pruebas=1 ;;
  *) echo "uso: $0 [--pruebas]" >&2; exit 2 ;;
esac
PKGS=(cmake g++ make pkg-config
      qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-base-dev-tools
      libsqlite3-dev libsuitesparse-dev libxlsxwriter-dev
      libgl-dev fonts-dejavu-core xauth
      qt6-translations-l10n locales)
if [ "$pruebas" -eq 1 ]; then
  PKGS+=(libgtest-dev libgmock-dev libbenchmark-dev python3-openpyxl poppler-utils)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Spanish locale the program runs under and the tests select (scripts/test.sh).
if ! locale -a 2>/dev/null | grep -ix 'es_ES\.utf-\?8' >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if grep -q '^# *es_ES\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^es_ES\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'es_ES.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen </dev/null
fi

# EPANET's own engine (npm package epanet-js, pinned by its lockfile) for the
# test that loads exported files; node and npm come from apt when missing.
epanet="$(cd "$(dirname "$0")/.." && pwd)/tests/mainwindow/ui/epanet"
if [ "$pruebas" -eq 1 ] && [ -f "$epanet/package-lock.json" ]; then
  if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq || true
    $SUDO apt-get install -y -qq --no-install-recommends nodejs npm || true
  fi
  if command -v npm >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then
    if [ ! -d "$epanet/node_modules/epanet-js" ] || [ "$epanet/package-lock.json" -nt "$epanet/node_modules/.package-lock.json" ]; then
      (cd "$epanet" && npm ci --no-audit --no-fund --loglevel=error) || echo "Aviso: no se pudo instalar epanet-js; su prueba se omitirá."
    fi
  fi
fi
