#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; skips what is already there.
set -euo pipefail
PKGS=(cmake g++ make pkg-config
      qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-base-dev-tools
      libsqlite3-dev libsuitesparse-dev libxlsxwriter-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      libgl-dev fonts-dejavu-core xauth)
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
