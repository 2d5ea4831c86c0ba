#!/usr/bin/env bash
# The browser version: builds it from the tree (the WebAssembly libraries come from the cache
# after the first run) and checks it in headless Chromium against the desktop build's frames.
#   bash tests/web/run.sh [DESKTOP_BUILD]      (default: build/release, already built)
set -euo pipefail
cd "$(dirname "$0")/../.."
desktop=${1:-build/release}
started=$(date +%s)
bash scripts/build-web.sh >/dev/null
echo "web build: $(($(date +%s) - started)) s (libraries: $(bash scripts/build-cross-deps.sh web 2>/dev/null | xargs -I{} cat {}/build-time.txt))"
/usr/bin/python3 tests/web/web_test.py build/web "$desktop"
