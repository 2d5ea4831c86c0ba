#!/usr/bin/env bash
# Installs what is needed, builds the game and plays it. The game reads its files by bare
# name from its working directory, so it runs inside assets/ (save.txt is written there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
cd assets
exec ../build/release/tulmerok
