#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: code style, the release build
# with its tests and benchmarks' build, the Windows zip and its tests under Wine, the browser
# build checked in headless Chromium, the AddressSanitizer + UBSan build with its tests,
# clang-tidy, a short fuzz run of the progress-file reader, and the Debian package (built
# from a clean copy of the tree, lintian, and its installed files checked and started).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The Windows and browser libraries (cached outside the clone once built) are built in the
# background while the release stage runs, whose window tests leave the cores half idle; the
# Windows and browser stages wait for them under their lock.
deps_log=$(mktemp "${TMPDIR:-/tmp}/tulmerok-cross-deps.XXXXXX")
setsid bash -c 'for t in win64 win64-intl web; do bash scripts/build-cross-deps.sh $t || exit; done' \
  >/dev/null 2>"$deps_log" &
deps_pid=$!
# A failing stage ends that build too (setsid gave it a process group of its own).
trap 'kill -- -"$deps_pid" 2>/dev/null || true' EXIT

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== release build and tests"
bash scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "$(nproc)"

echo "== the Windows and browser libraries"
if ! wait "$deps_pid"; then cat "$deps_log" >&2; exit 1; fi
tail -n 2 "$deps_log"

echo "== Windows: the zip, its DLLs, and the game and its unit tests under Wine"
bash tests/windows/run.sh build/release

echo "== browser: the WebAssembly build, checked in headless Chromium"
bash tests/web/run.sh build/release

echo "== sanitizer build and tests"
bash scripts/build.sh asan
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)"

echo "== clang-tidy"
# Every source the release build compiles: the game, its tools, tests and benchmarks.
python3 -c 'import json, sys
print("\n".join(sorted({e["file"] for e in json.load(open(sys.argv[1]))})))' \
  build/release/compile_commands.json \
  | xargs -P "$(nproc)" -n 4 clang-tidy -p build/release --quiet 2>/dev/null

echo "== Python lint"
git ls-files '*.py' | xargs -r pyflakes3

echo "== fuzz (short run)"
bash tests/fuzz/run_short.sh

echo "== Debian package"
bash tests/package_test.sh build/release

echo "All tests passed."
