# Linux (and every POSIX system with fontconfig): Debian's SDL2 libraries through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf fontconfig x11)
add_library(tulmerok_sdl INTERFACE)
target_link_libraries(tulmerok_sdl INTERFACE PkgConfig::SDL)

set(TULMEROK_OS_SOURCES os/clock_posix.cpp os/files_posix.cpp os/language_posix.cpp os/long_options.cpp os/messages.cpp
  os/saved_file_desktop.cpp)
set(TULMEROK_OS_LIBRARIES)
set(TULMEROK_FONT_LOOKUP_SOURCES draw/font_lookup_fontconfig.cpp)
set(TULMEROK_WINDOW_FLAGS_SOURCES app/window_flags_desktop.cpp app/window_show_x11.cpp)

find_package(nlohmann_json REQUIRED)
