# SPDX-License-Identifier: MIT
# The game as a web page (scripts/web.sh): convoy.html with its .js and .wasm in the build folder,
# and the content, the font and the page's own scripts as one preloaded data file. Included from
# src/ in a browser build (emcmake), in place of the desktop program.

set(convoy_web_dir ${PROJECT_SOURCE_DIR}/web)
find_file(CONVOY_WEB_FONT DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# fonttools (scripts/lib/web-deps.sh installs it) cuts the font down to the glyphs the overlay loads (UiOverlay's
# kGlyphRanges: Latin-1 and Extended-A, the Cyrillic of Russian and Ukrainian, punctuation with the
# ellipsis, the arrows): a fourteenth of its size, 11 KB of it the Polish, Turkish and Cyrillic letters. The overlay
# draws only the outlines (stb_truetype), so the hinting and the layout tables go too: the glyphs look
# the same at half the bytes. Its names and licence text stay in it, and the licence goes beside it
# (web/fonts, Debian's copyright file).
find_program(CONVOY_PYFTSUBSET pyftsubset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(convoy_web_font ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${convoy_web_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${CONVOY_PYFTSUBSET} ${CONVOY_WEB_FONT} "--unicodes=U+0020-017F,U+0400-045F,U+0490-0491,U+2000-206F,U+2190-21FF"
    "--name-IDs=*" --no-hinting --drop-tables+=GSUB,GPOS,GDEF --output-file=${convoy_web_font}
  DEPENDS ${CONVOY_WEB_FONT}
  COMMENT "Cutting DejaVu Sans Bold down to the game's glyphs for the page"
  VERBATIM)
add_custom_target(convoy_web_font DEPENDS ${convoy_web_font})

# The content as the page carries it: the JSON without its layout (scripts/lib/web-content.mjs), the
# same values in a third of the bytes.
find_program(CONVOY_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
file(GLOB_RECURSE convoy_web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(convoy_web_content_dir ${CMAKE_BINARY_DIR}/content)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content.stamp
  COMMAND ${CONVOY_NODE} ${PROJECT_SOURCE_DIR}/scripts/lib/web-content.mjs ${PROJECT_SOURCE_DIR}/content
    ${convoy_web_content_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content.stamp
  DEPENDS ${convoy_web_content} ${PROJECT_SOURCE_DIR}/scripts/lib/web-content.mjs
  COMMENT "Packing the content for the page"
  VERBATIM)
add_custom_target(convoy_web_content DEPENDS ${CMAKE_BINARY_DIR}/content.stamp)

add_executable(convoy WebMain.cpp)
target_link_libraries(convoy PRIVATE convoy_game CLI11::CLI11 convoy_warnings)
add_dependencies(convoy convoy_web_font convoy_web_content)
target_compile_definitions(convoy PRIVATE CONVOY_VERSION="${PROJECT_VERSION}" CONVOY_DEFAULT_CONTENT_DIR="/content")
set_target_properties(convoy PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# SDL's browser audio calls two of emscripten's library functions that nothing else pulls in. Their
# names start with a "$", which CMake would take apart on a command line, so they go in a file.
set(convoy_web_library_funcs ${CMAKE_CURRENT_BINARY_DIR}/library-funcs.rsp)
file(WRITE ${convoy_web_library_funcs} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(convoy PRIVATE
  "@${convoy_web_library_funcs}"
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # The renderer asks for no WebGL extension: turning them all on at the start only holds the first
  # frame back (31 calls that wait for the GPU process).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # The minifier call of Debian's emscripten breaks on .html output.
  -sMINIFY_HTML=0
  # The data folder lives in IndexedDB (web/pre.js mounts it and keeps it after every write).
  -lidbfs.js
  "SHELL:--shell-file ${convoy_web_dir}/shell.html"
  "SHELL:--pre-js ${convoy_web_dir}/pre.js"
  "SHELL:--preload-file ${convoy_web_content_dir}@/content"
  "SHELL:--preload-file ${convoy_web_font}@/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${convoy_web_dir}/fonts/DejaVuSans-Bold.LICENSE@/fonts/DejaVuSans-Bold.LICENSE"
  "SHELL:--preload-file ${convoy_web_dir}/scripts@/scripts")
# The page and its data are rebuilt when any of them changes, not only when the code does.
file(GLOB_RECURSE convoy_web_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/* ${convoy_web_dir}/*)
set_property(TARGET convoy APPEND PROPERTY LINK_DEPENDS ${convoy_web_inputs} ${convoy_web_font}
  ${CMAKE_BINARY_DIR}/content.stamp)
# The local server (scripts/lib/web-server.mjs) serves these and nothing else of the build folder:
# the page, its code, its data and the icon web/shell.html names (cmake/DesktopFiles.cmake draws it).
set(convoy_page_files convoy.html convoy.js convoy.wasm convoy.data icons/64x64/apps/convoy.png)
list(JOIN convoy_page_files "\n" convoy_page_files_text)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/page-files.txt CONTENT "${convoy_page_files_text}\n" @ONLY)
# Brotli and gzip at their best, once a link (scripts/lib/web-compress.mjs): the server sends these
# copies as they are, a fifth smaller than what it could squeeze as it streams.
add_custom_command(TARGET convoy POST_BUILD
  COMMAND ${CONVOY_NODE} ${PROJECT_SOURCE_DIR}/scripts/lib/web-compress.mjs ${CMAKE_BINARY_DIR}
    convoy.html convoy.js convoy.wasm convoy.data
  COMMENT "Compressing the page's files for the server"
  VERBATIM)
