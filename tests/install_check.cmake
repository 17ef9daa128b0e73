# Installs the build into a scratch DESTDIR under /usr and checks what a desktop needs:
# the menu entry and the metainfo validate, every hicolor icon is a PNG of its size, and
# the installed binary runs headless on the installed assets.
#   cmake -DBUILD=<build dir> -DDEST=<scratch dir> -DAPP_ID=<id> -DSIZES=<list> -P install_check.cmake

file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(usr ${DEST}/usr)

set(desktop ${usr}/share/applications/${APP_ID}.desktop)
set(metainfo ${usr}/share/metainfo/${APP_ID}.metainfo.xml)
foreach(f ${usr}/bin/douse ${desktop} ${metainfo} ${usr}/share/icons/hicolor/scalable/apps/douse.svg
          ${usr}/share/douse/assets/Scenes/PrivacyPolicy.json)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Each PNG's header holds its width and height at bytes 16..23.
foreach(size IN LISTS SIZES)
  set(png ${usr}/share/icons/hicolor/${size}x${size}/apps/douse.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 magic)
  string(SUBSTRING "${header}" 32 16 dims)
  math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex_size "${hex_size}")
  string(LENGTH "${hex_size}" n)
  math(EXPR pad "8 - ${n}")
  string(REPEAT "0" ${pad} zeros)
  set(want "${zeros}${hex_size}${zeros}${hex_size}")
  string(TOLOWER "${want}" want)
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL want)
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG (header ${header})")
  endif()
endforeach()

# The installed game finds the assets beside it, not the checkout's.
set(data ${DEST}/data)
execute_process(COMMAND ${usr}/bin/douse --headless --frames 2 --data-dir ${data}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${data}/douse.log log)
if(NOT rc EQUAL 0 OR NOT log MATCHES "assets ${usr}/share/douse/assets")
  message(FATAL_ERROR "the installed game did not run on its installed assets (${rc}): ${err}\n${log}")
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_VALIDATE OR NOT APPSTREAMCLI)
  message("the validators are not installed (desktop-file-utils, appstream): checks skipped")
  cmake_language(EXIT 77)
endif()
execute_process(COMMAND ${DESKTOP_VALIDATE} ${desktop} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${desktop}:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate ${metainfo}:\n${out}")
endif()
message("installed tree under ${usr} is complete and valid")
