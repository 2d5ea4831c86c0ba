# The browser build (emcmake cmake): the game as tulmerok.html, .js, .wasm and a data package
# of its images, sounds and fonts, in ${PROJECT_BINARY_DIR}/site. SDL2 and its libraries come
# from scripts/build-cross-deps.sh web; TULMEROK_WEB_DEPS names that prefix.
set(TULMEROK_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly SDL2 libraries")
if(NOT EXISTS "${TULMEROK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TULMEROK_WEB_DEPS must name the prefix printed by "
                      "'scripts/build-cross-deps.sh web' (no libSDL2.a in '${TULMEROK_WEB_DEPS}')")
endif()

# The game reports a missing file with an exception; emscripten leaves catching them out
# unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(TULMEROK_OS_SOURCES os/clock_web.cpp os/files_posix.cpp os/language_web.cpp os/long_options.cpp os/messages.cpp
  os/saved_file_web.cpp)
set(TULMEROK_FONT_LOOKUP_SOURCES draw/font_lookup_bundled.cpp)
set(TULMEROK_WINDOW_FLAGS_SOURCES app/window_flags_web.cpp app/window_show_sdl.cpp)

add_library(tulmerok_sdl INTERFACE)
target_include_directories(tulmerok_sdl INTERFACE
  ${TULMEROK_WEB_DEPS}/include/SDL2 ${TULMEROK_WEB_DEPS}/include)
# The archives by path: "-lSDL2_mixer" would make emcc turn on a port of its own and
# download it.
target_link_libraries(tulmerok_sdl INTERFACE
  ${TULMEROK_WEB_DEPS}/lib/libSDL2_ttf.a
  ${TULMEROK_WEB_DEPS}/lib/libfreetype.a
  ${TULMEROK_WEB_DEPS}/lib/libSDL2_mixer.a
  ${TULMEROK_WEB_DEPS}/lib/libSDL2_image.a
  ${TULMEROK_WEB_DEPS}/lib/libSDL2.a)

set(TULMEROK_SITE ${PROJECT_BINARY_DIR}/site)
set(TULMEROK_PACKAGE ${PROJECT_BINARY_DIR}/package)

# The data package: the game's files in its working directory /tulmerok, the fallback fonts
# in /fonts. The staged copy is what the package is made from (the tests repackage it).
# The sounds go in as Ogg Vorbis under their own names: SDL_mixer tells a file's format by
# its first bytes, not its name, and a tenth of the bytes keeps the download small. Ogg
# Vorbis keeps every sound's length to the sample.
file(GLOB web_assets CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/*.png ${PROJECT_SOURCE_DIR}/assets/*.jpg)
file(GLOB web_sounds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.wav)
# The fonts the Linux build settles on for "Tahoma", "comicsansms" and "Courier New"
# (draw/font_lookup_bundled.cpp knows them by these names), cut down to the characters the
# game draws (web/subset_fonts.py).
set(web_fonts
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf)
find_program(TULMEROK_OGGENC oggenc REQUIRED)
set(staged)
foreach(f ${web_assets})
  get_filename_component(name ${f} NAME)
  list(APPEND staged ${TULMEROK_PACKAGE}/tulmerok/${name})
  add_custom_command(OUTPUT ${TULMEROK_PACKAGE}/tulmerok/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${TULMEROK_PACKAGE}/tulmerok/${name} DEPENDS ${f})
endforeach()
foreach(f ${web_sounds})
  get_filename_component(name ${f} NAME)
  list(APPEND staged ${TULMEROK_PACKAGE}/tulmerok/${name})
  add_custom_command(OUTPUT ${TULMEROK_PACKAGE}/tulmerok/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TULMEROK_PACKAGE}/tulmerok
    COMMAND ${TULMEROK_OGGENC} --quiet --quality=2 --serial=1 -o ${TULMEROK_PACKAGE}/tulmerok/${name} ${f}
    DEPENDS ${f})
endforeach()
# The message catalogues in /locale, where the game reads them in the browser.
find_program(TULMEROK_MSGFMT msgfmt REQUIRED)
foreach(language ${TULMEROK_LINGUAS})
  set(mo ${TULMEROK_PACKAGE}/locale/${language}/LC_MESSAGES/tulmerok.mo)
  list(APPEND staged ${mo})
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TULMEROK_PACKAGE}/locale/${language}/LC_MESSAGES
    COMMAND ${TULMEROK_MSGFMT} --check -o ${mo} ${PROJECT_SOURCE_DIR}/po/${language}.po
    DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB web_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/draw/*.cpp ${PROJECT_SOURCE_DIR}/draw/*.h
  ${PROJECT_SOURCE_DIR}/screens/*.cpp ${PROJECT_SOURCE_DIR}/screens/*.h
  ${PROJECT_SOURCE_DIR}/play/*.cpp ${PROJECT_SOURCE_DIR}/play/*.h
  ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/po/*.po)
set(web_font_copies)
foreach(f ${web_fonts})
  get_filename_component(name ${f} NAME)
  list(APPEND web_font_copies ${TULMEROK_PACKAGE}/fonts/${name})
endforeach()
list(APPEND staged ${web_font_copies})
# Debian's python3, which has Debian's fontTools (python3-fonttools), whatever else is on PATH.
find_program(TULMEROK_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_custom_command(OUTPUT ${web_font_copies}
  COMMAND ${TULMEROK_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/web/subset_fonts.py ${PROJECT_SOURCE_DIR}
          ${TULMEROK_PACKAGE}/fonts ${web_fonts}
  DEPENDS ${web_fonts} ${web_texts} ${PROJECT_SOURCE_DIR}/web/subset_fonts.py
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_command(
  OUTPUT ${TULMEROK_SITE}/tulmerok.data ${TULMEROK_SITE}/tulmerok.data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TULMEROK_SITE}
  COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
          ${TULMEROK_SITE}/tulmerok.data --preload ${TULMEROK_PACKAGE}@/
          --js-output=${TULMEROK_SITE}/tulmerok.data.js
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/steady_package.py
          ${TULMEROK_SITE}/tulmerok.data ${TULMEROK_SITE}/tulmerok.data.js
  DEPENDS ${staged} ${PROJECT_SOURCE_DIR}/web/steady_package.py
  COMMENT "Packaging the images, sounds and fonts")
add_custom_target(tulmerok_data ALL DEPENDS ${TULMEROK_SITE}/tulmerok.data)

# The licences of what the site is made of: the game itself, the libraries built into it (from
# Debian's sources, so Debian's copyright files hold their full texts) and the fonts in its package.
set(licence_copies)
set(licence_files)
foreach(pair IN ITEMS "SDL2=libsdl2-2.0-0" "SDL2_image=libsdl2-image-2.0-0"
                      "SDL2_mixer=libsdl2-mixer-2.0-0" "SDL2_ttf=libsdl2-ttf-2.0-0"
                      "FreeType=libfreetype6" "fonts-dejavu=fonts-dejavu-core"
                      "fonts-liberation2=fonts-liberation2")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 what)
  list(GET pair 1 package)
  list(APPEND licence_files ${TULMEROK_SITE}/licences/${what}.txt)
  list(APPEND licence_copies COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/${package}/copyright
       ${TULMEROK_SITE}/licences/${what}.txt)
endforeach()
add_custom_command(OUTPUT ${licence_files} ${TULMEROK_SITE}/licences/tulmerok.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TULMEROK_SITE}/licences
  ${licence_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE
          ${TULMEROK_SITE}/licences/tulmerok.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/vendor/fflate/LICENSE
          ${TULMEROK_SITE}/licences/fflate.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/web/vendor/fflate/LICENSE)
add_custom_target(tulmerok_licences ALL DEPENDS ${licence_files}
                                                ${TULMEROK_SITE}/licences/tulmerok.txt)

# The page's own script with its texts in every language (web/page.js, web/page_texts.py).
find_program(TULMEROK_XGETTEXT xgettext REQUIRED)
file(GLOB web_catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
add_custom_command(OUTPUT ${TULMEROK_SITE}/page.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TULMEROK_SITE}
  COMMAND ${TULMEROK_XGETTEXT} --from-code=UTF-8 ${TULMEROK_PAGE_TEXT_KEYWORDS} --no-location
          -o ${PROJECT_BINARY_DIR}/page.pot
          ${PROJECT_SOURCE_DIR}/web/page.js
  COMMAND ${TULMEROK_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/web/page_texts.py
          ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_BINARY_DIR}/page.pot ${PROJECT_SOURCE_DIR}/po
          ${TULMEROK_SITE}/page.js
  DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/page_texts.py
          ${web_catalogues} ${PROJECT_SOURCE_DIR}/po/LINGUAS
  COMMENT "The page's script in every language"
  VERBATIM)
add_custom_target(tulmerok_page_texts ALL DEPENDS ${TULMEROK_SITE}/page.js)

function(tulmerok_web_page target)
  # What the page's "Gətir" asks of the game's readers (kept in by its EMSCRIPTEN_KEEPALIVE).
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/kept_files_web.cpp)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME tulmerok
    RUNTIME_OUTPUT_DIRECTORY ${TULMEROK_SITE})
  target_link_options(${target} PRIVATE
    # The game's loops wait and sleep as on a desktop; ASYNCIFY turns each wait into a
    # return to the browser's event loop.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
    # SDL's audio resumes on the first click through these library functions (listed in a
    # file: their names begin with "$", which no shell may see).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_functions.json
    # The HTML minifier of this emscripten fails on optimised builds.
    -sMINIFY_HTML=0
    --shell-file ${PROJECT_SOURCE_DIR}/web/shell.html
    --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/pre.js)
  add_dependencies(${target} tulmerok_data tulmerok_licences tulmerok_page_texts)
  # What makes it installable and playable offline: the manifest, its icons (drawn by
  # tools/art with the desktop icons), and the service worker that caches the site. Then a
  # gzip-compressed twin of every file a first visit downloads, for servers that hand out
  # such twins (nginx's gzip_static, the test's server).
  # index.html sends the site's folder to the game's page; fflate makes and reads the zips
  # of the player's files (web/vendor/fflate).
  set(web_copied manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png
                 screenshot-wide.png screenshot-narrow.png index.html)
  set(offline tulmerok.html page.js fflate.min.js tulmerok.js tulmerok.wasm tulmerok.data
              tulmerok.data.js ${web_copied})
  set(compressed tulmerok.html page.js fflate.min.js tulmerok.js tulmerok.wasm tulmerok.data
                 tulmerok.data.js manifest.webmanifest index.html sw.js)
  list(TRANSFORM web_copied PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE web_sources)
  add_custom_command(OUTPUT ${TULMEROK_SITE}/sw.js ${TULMEROK_SITE}/tulmerok.wasm.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${web_sources} ${TULMEROK_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/vendor/fflate/fflate.min.js
            ${TULMEROK_SITE}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/make_service_worker.py
            ${PROJECT_SOURCE_DIR}/web/service_worker.js ${TULMEROK_SITE} ${offline}
    COMMAND gzip -9 -k -f -n ${compressed}
    WORKING_DIRECTORY ${TULMEROK_SITE}
    DEPENDS ${target} ${TULMEROK_SITE}/tulmerok.data ${TULMEROK_SITE}/tulmerok.data.js
            ${TULMEROK_SITE}/page.js
            ${web_sources} ${PROJECT_SOURCE_DIR}/web/vendor/fflate/fflate.min.js
            ${PROJECT_SOURCE_DIR}/web/service_worker.js
            ${PROJECT_SOURCE_DIR}/web/make_service_worker.py
    COMMENT "The service worker and the compressed twins"
    VERBATIM)
  add_custom_target(${target}_offline ALL DEPENDS ${TULMEROK_SITE}/sw.js)
endfunction()

