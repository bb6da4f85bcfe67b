#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already present are left alone and apt is not touched.
# With --fuzz, also what scripts/fuzz.sh needs (clang and its libFuzzer and
# sanitizer runtimes).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-translations-l10n
  libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev libsqlite3-dev libpq-dev
  openssl
  libzip-dev mdbtools-dev mdbtools
  postgresql postgresql-contrib postgresql-client
  xvfb xauth xdotool libx11-dev
  fonts-dejavu-core fonts-liberation2 fonts-droid-fallback
  libxlsxwriter-dev libcurl4-openssl-dev libpodofo-dev
  cups-daemon cups-client cups-filters-core-drivers poppler-utils python3-aiosmtpd
  libzint-dev zbar-tools
  locales-all
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "A instalar: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
