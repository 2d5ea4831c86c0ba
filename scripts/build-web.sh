#!/usr/bin/env bash
# Builds the browser version into build/web/site: tulmerok.html, tulmerok.js, tulmerok.wasm,
# tulmerok.data and tulmerok.data.js (the package of images, sounds and fonts), and the fonts'
# licences. Serve that directory with any static web server and open tulmerok.html.
# The WebAssembly libraries come from scripts/build-cross-deps.sh web (cached after the
# first run). JOBS sets the parallelism (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
unset EM_CACHE # Debian's emscripten keeps its prebuilt system libraries in its own cache
# emcc runs its JavaScript tools with the node on PATH; their modules (acorn) are Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
deps=$(bash scripts/build-cross-deps.sh web)
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTULMEROK_WEB_DEPS="$deps" -DTULMEROK_TESTS=OFF -DTULMEROK_BENCH=OFF -DTULMEROK_WERROR=ON >/dev/null
cmake --build build/web -j "${JOBS:-$(nproc)}"
echo "build/web/site"
