# 64-bit Windows: DLLs of SDL2, SDL2_image, SDL2_mixer and SDL2_ttf (FreeType linked into
# SDL2_ttf.dll), cross-built with Debian's mingw-w64 and cmake/mingw-w64-x86_64.cmake.
# Sourced by scripts/cross/common.sh.
# shellcheck shell=bash

CROSS_KEY_FILES=(cmake/mingw-w64-x86_64.cmake)

cross_check() {
  command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    cross_die "x86_64-w64-mingw32-g++-posix is missing (run scripts/install-deps.sh)"
  command -v cmake >/dev/null || cross_die "cmake is missing"
}

# win64_cmake NAME SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs one library.
win64_cmake() {
  local name=$1 src=$2 build=$CROSS_WORK/build/$1
  shift 2
  cross_step "$name-configure" cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$CROSS_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$CROSS_PREFIX" \
    -DCMAKE_PREFIX_PATH="$CROSS_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$CROSS_PREFIX" \
    "$@"
  cross_step "$name-build" cmake --build "$build" -j "$CROSS_JOBS"
  cross_step "$name-install" cmake --install "$build" --strip
}

cross_build() {
  # FreeType without its optional compressors and shapers: SDL2_ttf only rasterises TrueType.
  win64_cmake freetype "$(cross_src freetype)" \
    -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  win64_cmake sdl2 "$(cross_src libsdl2)" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  # PNG and JPEG through the built-in stb decoder; nothing else the game reads.
  win64_cmake sdl2-image "$(cross_src libsdl2-image)" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  # WAV only: the game's sounds are all WAV.
  win64_cmake sdl2-mixer "$(cross_src libsdl2-mixer)" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  win64_cmake sdl2-ttf "$(cross_src libsdl2-ttf)" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
}
