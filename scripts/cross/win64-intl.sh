# 64-bit Windows: GNU libintl, the reader of the game's message catalogues, as a static
# library from Debian's gettext source package (its gettext-runtime part), cross-built with
# Debian's mingw-w64. A target of its own, so that its cache and SDL2's do not wait on each
# other. Sourced by scripts/cross/common.sh.
# shellcheck shell=bash

CROSS_PACKAGES=("gettext gettext")
CROSS_KEY_FILES=()

cross_check() {
  command -v x86_64-w64-mingw32-gcc-posix >/dev/null ||
    cross_die "x86_64-w64-mingw32-gcc-posix is missing (run scripts/install-deps.sh)"
  command -v make >/dev/null || cross_die "make is missing"
}

cross_build() {
  local build=$CROSS_WORK/build/gettext-runtime
  mkdir -p "$build"
  # Only libintl: no iconv on Windows (the catalogues are UTF-8 and the game draws UTF-8),
  # no shared library to ship beside the program, none of the runtime's programs.
  cross_step intl-configure sh -c "cd '$build' && '$(cross_src gettext)/gettext-runtime/configure' \
    --host=x86_64-w64-mingw32 --prefix='$CROSS_PREFIX' \
    CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
    --enable-static --disable-shared --disable-libasprintf --disable-java --disable-csharp \
    --disable-openmp --disable-curses --disable-rpath --without-libiconv-prefix \
    --disable-c++ --with-included-gettext am_cv_func_iconv=no"
  cross_step intl-build make -C "$build/intl" -j "$CROSS_JOBS"
  cross_step intl-install make -C "$build/intl" install
}
