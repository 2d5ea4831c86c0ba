#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and FreeType for another platform from Debian's
# own source packages, in the versions the Linux build links against, and prints the prefix
# that holds them (headers, libraries, CMake and pkg-config files).
#
#   bash scripts/build-cross-deps.sh TARGET      # TARGET: a scripts/cross/TARGET.sh
#
# The result is cached outside the clone in ${TULMEROK_DEPS_CACHE:-~/.cache/tulmerok/deps}/
# TARGET-KEY, KEY made from the source versions and the build scripts; a run that finds it
# prints it at once, a missing or unfinished one is built again. Progress goes to stderr, the
# prefix alone to stdout. JOBS sets the build's parallelism (default: all cores).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 TARGET" >&2; exit 2; }
# shellcheck source=cross/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/cross/common.sh"
cross_main "$1"
