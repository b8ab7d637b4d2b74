# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=build -DSTAGE=folder -DAPP_ID=id -DBIN_DIR=bin -DCONTENT_DIR=share/convoy/content -DICON_SIZES=16,22,... [-DAPPSTREAMCLI=path] -P CheckStagedInstall.cmake
# Installs the build into an empty folder and fails naming every file a desktop would look for in
# vain, starts the installed game with no --content (it finds its content from its own folder),
# then lets appstreamcli check the installed tree as a software centre reads it.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
set(expected
  ${BIN_DIR}/convoy
  ${CONTENT_DIR}/catalogue.json
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/convoy.svg)
string(REPLACE "," ";" ICON_SIZES "${ICON_SIZES}")
foreach(size IN LISTS ICON_SIZES)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/convoy.png)
endforeach()
set(missing)
foreach(file IN LISTS expected)
  if(NOT EXISTS "${STAGE}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the install into ${STAGE} lacks:\n  ${missing}")
endif()
execute_process(COMMAND "${STAGE}/${BIN_DIR}/convoy" --headless --frames 2 --data-dir "${STAGE}/data"
  RESULT_VARIABLE started ERROR_VARIABLE said)
if(NOT started EQUAL 0)
  message(FATAL_ERROR "the game installed in ${STAGE} does not start from there with its own content "
    "(exit ${started}): ${said}")
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${STAGE}" RESULT_VARIABLE valid)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "appstreamcli finds the installed tree in ${STAGE} at fault (above)")
  endif()
endif()
