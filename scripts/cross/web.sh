# The browser: static WebAssembly libraries of SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and
# FreeType, built with Debian's emscripten (emcmake). No Emscripten port is used: every
# library comes from Debian's sources like the other targets'.
# Sourced by scripts/cross/common.sh.
# shellcheck shell=bash

CROSS_KEY_FILES=(scripts/cross/web-sdl2-checks.cmake)

cross_check() {
  command -v emcmake >/dev/null && command -v emcc >/dev/null ||
    cross_die "emscripten is missing (run scripts/install-deps.sh)"
  command -v cmake >/dev/null || cross_die "cmake is missing"
  # Debian's emscripten brings a frozen, prebuilt system library cache; a cache of one's own
  # would make emcc try to build or download its parts.
  unset EM_CACHE
  # emcc runs its JavaScript tools with the node on PATH; their modules (acorn) are Debian's.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
}

# web_cmake NAME SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs one library.
web_cmake() {
  local name=$1 src=$2 build=$CROSS_WORK/build/$1
  shift 2
  cross_step "$name-configure" emcmake cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$CROSS_PREFIX" \
    -DCMAKE_PREFIX_PATH="$CROSS_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$CROSS_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@"
  cross_step "$name-build" cmake --build "$build" -j "$CROSS_JOBS"
  cross_step "$name-install" cmake --install "$build"
}

cross_build() {
  # FreeType without its optional compressors and shapers: SDL2_ttf only rasterises TrueType.
  web_cmake freetype "$(cross_src freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # SDL2's configure checks answered beforehand for the versions they were taken from (see
  # the file); any other SDL2 or emscripten runs them.
  local sdl2_checks=()
  if [[ " ${CROSS_SOURCE_VERSIONS[*]} " == *" libsdl2=2.26.5+dfsg-1 "* ]] &&
    [[ $(emcc --version | head -n 1) == *" 3.1.6 "* ]]; then
    sdl2_checks=(-C "$CROSS_ROOT/scripts/cross/web-sdl2-checks.cmake")
  fi
  web_cmake sdl2 "$(cross_src libsdl2)" "${sdl2_checks[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  # PNG and JPEG through the built-in stb decoder; nothing else the game reads.
  web_cmake sdl2-image "$(cross_src libsdl2-image)" \
    -DSDL2_DIR="$CROSS_PREFIX/lib/cmake/SDL2" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # WAV, and Ogg Vorbis through the stb_vorbis decoder inside SDL2_mixer's own source (no
  # libogg or libvorbis): the browser's download carries the sounds compressed.
  web_cmake sdl2-mixer "$(cross_src libsdl2-mixer)" \
    -DSDL2_DIR="$CROSS_PREFIX/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  web_cmake sdl2-ttf "$(cross_src libsdl2-ttf)" \
    -DSDL2_DIR="$CROSS_PREFIX/lib/cmake/SDL2" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$CROSS_PREFIX/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$CROSS_PREFIX/include/freetype2"
}
