# SPDX-License-Identifier: MIT
# The game's face on a desktop: PNG icons made from desktop/convoy.svg, the window's own icon carried
# in the program, the desktop entry and the software centres' metainfo, and the rules that install
# and check them. Included from the top CMakeLists.txt after src/, whose engine carries the icon.

# The id software centres know the game by; the desktop entry and the metainfo are named after it.
set(CONVOY_APP_ID io.github.tamber.convoy)
set(convoy_desktop_dir ${PROJECT_SOURCE_DIR}/desktop)
set(convoy_desktop_entry ${convoy_desktop_dir}/${CONVOY_APP_ID}.desktop)
set(convoy_metainfo ${convoy_desktop_dir}/${CONVOY_APP_ID}.metainfo.xml)

# A new version needs its own release notes in the metainfo, or software centres show an old one.
file(READ ${convoy_metainfo} convoy_metainfo_text)
if(NOT convoy_metainfo_text MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "${convoy_metainfo} has no <release version=\"${PROJECT_VERSION}\">: add the release "
    "of the version in CMakeLists.txt, with its date and a line on what it brings.")
endif()

find_program(CONVOY_RSVG_CONVERT rsvg-convert)
if(NOT CONVOY_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: it makes the game's PNG icons from desktop/convoy.svg. "
    "Install it with scripts/install-deps.sh, or apt-get install librsvg2-bin.")
endif()

# The smallest sizes come from a drawing on a 16-pixel grid: the big one's route and outlines blur
# into the road there.
set(convoy_icon_sizes 16 22 24 32 48 64 128 256 512)
set(convoy_small_icon_sizes 16 22 24)
set(convoy_icon_pngs)
foreach(size IN LISTS convoy_icon_sizes)
  if(size IN_LIST convoy_small_icon_sizes)
    set(svg ${convoy_desktop_dir}/convoy-small.svg)
  else()
    set(svg ${convoy_desktop_dir}/convoy.svg)
  endif()
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/convoy.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND ${CONVOY_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND convoy_icon_pngs ${png})
endforeach()
add_custom_target(convoy_icons ALL DEPENDS ${convoy_icon_pngs})

# The window's icon: the 64-pixel one carried in the engine, so no file has to be found at start.
set(convoy_window_icon_png ${CMAKE_CURRENT_BINARY_DIR}/icons/64x64/apps/convoy.png)
set(convoy_window_icon_cpp ${CMAKE_CURRENT_BINARY_DIR}/WindowIconPng.cpp)
add_custom_command(OUTPUT ${convoy_window_icon_cpp}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${convoy_window_icon_png} -DOUTPUT=${convoy_window_icon_cpp}
    -DNAME=kWindowIconPng -P ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
  DEPENDS ${convoy_window_icon_png} ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
  COMMENT "Carrying the window icon in the program"
  VERBATIM)
add_library(convoy_window_icon STATIC ${convoy_window_icon_cpp})
# The icons' target draws the PNG first, so two targets never draw it at once.
add_dependencies(convoy_window_icon convoy_icons)
set_target_properties(convoy_window_icon PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(convoy_engine PRIVATE convoy_window_icon)

install(FILES ${convoy_desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${convoy_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${convoy_desktop_dir}/convoy.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS convoy_icon_sizes)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps/convoy.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The validators are quick and name the line at fault; scripts/test.sh also runs them before building.
if(CONVOY_TESTS)
  find_program(CONVOY_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(CONVOY_APPSTREAMCLI appstreamcli)
  if(NOT CONVOY_DESKTOP_FILE_VALIDATE OR NOT CONVOY_APPSTREAMCLI)
    message(FATAL_ERROR "desktop-file-validate or appstreamcli is missing: the tests check the desktop entry "
      "and the metainfo with them. Install them with scripts/install-deps.sh, or apt-get install "
      "desktop-file-utils appstream.")
  endif()
  add_test(NAME desktop-entry COMMAND ${CONVOY_DESKTOP_FILE_VALIDATE} ${convoy_desktop_entry})
  add_test(NAME metainfo COMMAND ${CONVOY_APPSTREAMCLI} validate --no-net --pedantic ${convoy_metainfo})
  # An install into a fresh folder, with everything where desktops and software centres look.
  string(JOIN "," convoy_icon_size_text ${convoy_icon_sizes})
  add_test(NAME staged-install COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DSTAGE=${CMAKE_BINARY_DIR}/staged-install -DAPP_ID=${CONVOY_APP_ID} -DBIN_DIR=${CMAKE_INSTALL_BINDIR}
    -DCONTENT_DIR=${CONVOY_INSTALL_CONTENTDIR} -DICON_SIZES=${convoy_icon_size_text}
    -DAPPSTREAMCLI=${CONVOY_APPSTREAMCLI} -P ${PROJECT_SOURCE_DIR}/cmake/CheckStagedInstall.cmake)
endif()
