#!/usr/bin/env bash
# Installs every Debian package needed to build, play, test and benchmark Tulmerok.
# Idempotent: apt-get skips what is already there. Several builds may share one machine, so
# every apt-get waits for the others under one lock.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_get() { $SUDO flock /tmp/tulmerok-apt.lock apt-get "$@"; }
apt_get update -q
apt_get install -y -q --no-install-recommends \
  build-essential cmake ninja-build pkg-config git ca-certificates \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev \
  libfontconfig-dev libx11-dev fontconfig gettext \
  fonts-dejavu-core fonts-liberation2 fonts-comic-neue \
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
  clang clang-format clang-tidy libclang-rt-14-dev \
  xvfb xauth libx11-dev libxtst-dev x11-utils openbox \
  desktop-file-utils appstream \
  python3-cairo python3-numpy python3-pil xdotool x11-apps \
  debhelper dpkg-dev lintian diffoscope-minimal man-db groff-base \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  googletest wine64 zip unzip icoutils nsis \
  emscripten chromium python3-websocket pyflakes3 vorbis-tools python3-fonttools python3-polib \
  python3-pygame valgrind
# Wine gives a Windows program the display language of LANG only where that locale exists: the
# Windows build's language check runs under ru_RU.UTF-8.
apt_get install -y -q --no-install-recommends locales
if ! locale -a | grep -qix 'ru_RU.utf8'; then
  $SUDO sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen
fi
# The Debian package's Build-Depends, straight from debian/control, so the two never drift.
apt_get build-dep -y -q --no-install-recommends ./
