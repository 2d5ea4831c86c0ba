#!/usr/bin/env bash
# Builds the 64-bit Windows version on Debian: the SDL2 libraries and libintl from Debian's
# sources (cached, scripts/build-cross-deps.sh), then tulmerok.exe, tulmerok-replay.exe and the
# Windows tests in build/win64, then dist/tulmerok-VERSION-win64.zip and
# dist/tulmerok-VERSION-win64-setup.exe. Prints their paths, a line each; progress goes to
# stderr. JOBS sets the parallelism (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
prefix=$(bash scripts/build-cross-deps.sh win64)
intl=$(bash scripts/build-cross-deps.sh win64-intl)
cmake -S . -B build/win64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix;$intl" -DCMAKE_FIND_ROOT_PATH="$prefix;$intl" \
  -DTULMEROK_WERROR=ON >&2
cmake --build build/win64 -j "$jobs" >&2
bash packaging/windows/make-zip.sh build/win64 "$prefix" "$intl" dist
