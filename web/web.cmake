# The web page (emcmake cmake): douse.js, douse.wasm and the asset package douse.data, with
# the page's own files, in build-web/site/. Included by the top CMakeLists.txt.

set(DOUSE_SITE ${CMAKE_BINARY_DIR}/site)
set(DOUSE_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
set(DOUSE_WEB_STAMP ${DOUSE_WEB_ASSETS}/assets/fonts/files.json)

# Debian's fontTools sits beside Debian's own python, which need not be the first on PATH.
find_program(DOUSE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT DOUSE_WEB_PYTHON)
  find_program(DOUSE_WEB_PYTHON python3 REQUIRED)
endif()

# The assets as the page ships them: no developer scenes, the fonts cut to the game's texts.
file(GLOB_RECURSE DOUSE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${DOUSE_WEB_STAMP}
                   COMMAND ${DOUSE_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/web/stage_assets.py
                           ${CMAKE_SOURCE_DIR}/assets ${DOUSE_WEB_ASSETS}
                   DEPENDS ${CMAKE_SOURCE_DIR}/web/stage_assets.py ${DOUSE_ASSET_FILES}
                   COMMENT "Staging the page's assets and subsetting its fonts")
add_custom_target(douse_web_assets DEPENDS ${DOUSE_WEB_STAMP})
add_dependencies(douse douse_web_assets)

set_target_properties(douse PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${DOUSE_SITE}
                      LINK_DEPENDS "${DOUSE_WEB_STAMP};${CMAKE_SOURCE_DIR}/web/page.js")
# .js output and a page of our own: Debian's emcc fails minifying its own .html output.
target_link_options(douse PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sMALLOC=emmalloc
  -sFETCH=1
  -lidbfs.js
  # SDL's sound starts its audio context on the first tap or key through this function.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/libfuncs.json
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  "--preload-file=${DOUSE_WEB_ASSETS}/assets@/assets")

# The page, its manifest, service worker and icon beside the program, and the site's hash in
# the service worker (after the program, whose files it covers).
set(DOUSE_SITE_FILES ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
                     ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/assets/Icons/douse.svg
                     ${CMAKE_SOURCE_DIR}/web/icons/douse-192.png ${CMAKE_SOURCE_DIR}/web/icons/douse-512.png)
add_custom_command(OUTPUT ${DOUSE_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DOUSE_SITE_FILES} ${DOUSE_SITE}/
  COMMAND ${DOUSE_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/web/site_version.py ${DOUSE_SITE}
  DEPENDS douse ${DOUSE_SITE_FILES} ${CMAKE_SOURCE_DIR}/web/site_version.py
  COMMENT "Copying the page's files into ${DOUSE_SITE}")
add_custom_target(douse_site ALL DEPENDS ${DOUSE_SITE}/sw.js)
