# 64-bit Windows, cross-built with cmake/mingw-w64-x86_64.cmake against the SDL2 libraries
# that scripts/build-cross-deps.sh win64 builds (its prefix on CMAKE_PREFIX_PATH).
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image 2.6.3's package file asks for libjpeg and libpng even when the library decodes
# with its built-in decoder, as this one does; these empty stand-ins satisfy it.
foreach(unused JPEG::JPEG PNG::PNG)
  add_library(${unused} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
add_library(tulmerok_sdl INTERFACE)
target_link_libraries(tulmerok_sdl INTERFACE
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
# The programs keep their own main(): no SDL2main, whose WinMain would only rename it.
target_compile_definitions(tulmerok_sdl INTERFACE SDL_MAIN_HANDLED)

set(TULMEROK_OS_SOURCES os/clock_windows.cpp os/files_windows.cpp os/saved_file_desktop.cpp)
# shell32, ole32 and uuid: the known folder of the settings.
set(TULMEROK_OS_LIBRARIES winmm avrt shell32 ole32 uuid)
set(TULMEROK_FONT_LOOKUP_SOURCES ui/font_lookup_windows.cpp)
set(TULMEROK_WINDOW_FLAGS_SOURCES app/window_flags_desktop.cpp)
set(TULMEROK_FAILED_START_SOURCES app/failed_start_windows.cpp)

# nlohmann/json is header-only: the replay runner takes Debian's headers, and nothing else
# of the build machine's include directory.
set(TULMEROK_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${TULMEROK_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${TULMEROK_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${TULMEROK_JSON_INCLUDE})

# Where the recordings of past games are kept: the local application data known folder.
list(APPEND TULMEROK_OS_SOURCES os/state_directory_windows.cpp)
list(APPEND TULMEROK_OS_LIBRARIES shell32 ole32 uuid)
