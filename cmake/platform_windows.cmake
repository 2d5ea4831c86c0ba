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

set(TULMEROK_OS_SOURCES os/clock_windows.cpp os/files_windows.cpp os/language_windows.cpp
  os/long_options.cpp os/messages.cpp os/saved_file_desktop.cpp)
# shell32, ole32 and uuid: the known folder of the settings.
set(TULMEROK_OS_LIBRARIES winmm avrt shell32 ole32 uuid)
set(TULMEROK_FONT_LOOKUP_SOURCES draw/font_lookup_windows.cpp)
set(TULMEROK_WINDOW_FLAGS_SOURCES app/window_flags_desktop.cpp app/window_show_sdl.cpp)
set(TULMEROK_FAILED_START_SOURCES app/failed_start_windows.cpp)

# nlohmann/json is header-only: the replay runner takes Debian's headers, and nothing else
# of the build machine's include directory.
set(TULMEROK_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${TULMEROK_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${TULMEROK_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${TULMEROK_JSON_INCLUDE})

list(APPEND TULMEROK_OS_LIBRARIES shell32 ole32 uuid)

# The reader of the message catalogues: GNU libintl from scripts/build-cross-deps.sh win64-intl
# (its prefix on CMAKE_PREFIX_PATH too), linked in whole.
find_path(TULMEROK_INTL_INCLUDE libintl.h REQUIRED)
find_library(TULMEROK_INTL_LIBRARY NAMES libintl.a REQUIRED)
add_library(tulmerok_intl INTERFACE)
target_include_directories(tulmerok_intl INTERFACE ${TULMEROK_INTL_INCLUDE})
target_link_libraries(tulmerok_intl INTERFACE ${TULMEROK_INTL_LIBRARY})
list(APPEND TULMEROK_OS_LIBRARIES tulmerok_intl)

# The program's resources: its icon in every size of the desktop icons (icotool from
# icoutils; 256 px kept as PNG), its version information and its manifest (per-monitor DPI
# awareness, the UTF-8 code page).
enable_language(RC)
find_program(TULMEROK_ICOTOOL icotool REQUIRED)
set(TULMEROK_ICON_PNGS)
foreach(size 16 32 48 64 128)
  list(APPEND TULMEROK_ICON_PNGS ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/tulmerok.png)
endforeach()
set(TULMEROK_ICO ${CMAKE_BINARY_DIR}/generated/tulmerok.ico)
add_custom_command(
  OUTPUT ${TULMEROK_ICO}
  COMMAND ${TULMEROK_ICOTOOL} -c -o ${TULMEROK_ICO} ${TULMEROK_ICON_PNGS}
          -r ${PROJECT_SOURCE_DIR}/packaging/icons/256/tulmerok.png
  DEPENDS ${TULMEROK_ICON_PNGS} ${PROJECT_SOURCE_DIR}/packaging/icons/256/tulmerok.png
  VERBATIM)
set(TULMEROK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(TULMEROK_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
set(TULMEROK_MANIFEST ${CMAKE_BINARY_DIR}/generated/tulmerok.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tulmerok.manifest ${TULMEROK_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tulmerok.rc.in
               ${CMAKE_BINARY_DIR}/generated/tulmerok.rc @ONLY)
set(TULMEROK_PROGRAM_RESOURCES ${CMAKE_BINARY_DIR}/generated/tulmerok.rc)
# The toolchain links all of winpthreads in, with its own version information ("POSIX
# WinThreads for Windows"), which would clash with the game's: the programs take a copy of
# the library without it, found first on the library path.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread.a
                OUTPUT_VARIABLE TULMEROK_WINPTHREAD OUTPUT_STRIP_TRAILING_WHITESPACE)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/winpthread)
file(COPY_FILE ${TULMEROK_WINPTHREAD} ${CMAKE_BINARY_DIR}/winpthread/libwinpthread.a)
execute_process(COMMAND ${CMAKE_AR} d ${CMAKE_BINARY_DIR}/winpthread/libwinpthread.a version.o
                COMMAND_ERROR_IS_FATAL ANY)
set(CMAKE_EXE_LINKER_FLAGS "-L${CMAKE_BINARY_DIR}/winpthread ${CMAKE_EXE_LINKER_FLAGS}")
set_source_files_properties(${TULMEROK_PROGRAM_RESOURCES} PROPERTIES
  OBJECT_DEPENDS "${TULMEROK_ICO};${TULMEROK_MANIFEST}")
