# The browser's build (the web preset, run by scripts/web): the game as lanekeep.js and lanekeep.wasm, its
# assets and fonts packed into lanekeep.data, and the page around it from web/ (the loading bar, the
# persistent data folder, the scripted session, the service worker and the manifest), all in the build
# folder, which is what a server serves.
# The fonts are packed from the folders fonts-dejavu-core and fonts-droid-fallback install them to, into
# LB_FONT_DIR and LB_FALLBACK_FONT_DIR of the page: a browser has no fontconfig to find Chinese or Japanese.
set(LB_WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu CACHE PATH "Where the DejaVu fonts are packed from")
set(LB_WEB_FALLBACK_FONT_SOURCE /usr/share/fonts/truetype/droid CACHE PATH
    "Where Droid Sans Fallback is packed from")
set(LB_WEB_FONTS ${LB_WEB_FONT_SOURCE}/DejaVuSans.ttf ${LB_WEB_FONT_SOURCE}/DejaVuSansMono.ttf
    ${LB_WEB_FALLBACK_FONT_SOURCE}/DroidSansFallbackFull.ttf)
set_target_properties(lanekeep PROPERTIES SUFFIX .js)
# The assets go where an installed copy keeps them beside its program (the page's program folder is /),
# the catalogues built from assets/lang with them.
target_link_options(lanekeep PRIVATE
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,ccall,addRunDependency,removeRunDependency]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sound-functions.json # what SDL's sound calls
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/share/lanekeep/data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/art@/share/lanekeep/art"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/lang@/share/lanekeep/lang"
  "SHELL:--preload-file ${LB_WEB_FONT_SOURCE}/DejaVuSans.ttf@${LB_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${LB_WEB_FONT_SOURCE}/DejaVuSansMono.ttf@${LB_FONT_DIR}/DejaVuSansMono.ttf"
  "SHELL:--preload-file ${LB_WEB_FALLBACK_FONT_SOURCE}/DroidSansFallbackFull.ttf@${LB_FALLBACK_FONT_DIR}/DroidSansFallbackFull.ttf")
set_property(TARGET lanekeep APPEND PROPERTY LINK_DEPENDS ${LB_WEB_FONTS})
file(GLOB_RECURSE LB_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/data/* ${CMAKE_SOURCE_DIR}/assets/art/*)
set_property(TARGET lanekeep APPEND PROPERTY LINK_DEPENDS ${LB_WEB_ASSETS} ${LB_CATALOGUES})

# The page's icons, drawn from the game's own SVG (the favicon is the SVG itself).
set(LB_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/icons/Lanekeep.svg)
find_program(LB_RSVG rsvg-convert REQUIRED)
set(LB_WEB_ICONS)
foreach(size 192 512)
  set(png ${CMAKE_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${LB_RSVG} -w ${size} -h ${size} -o ${png} ${LB_ICON_SVG}
    DEPENDS ${LB_ICON_SVG}
    COMMENT "Page icon ${size}x${size}")
  list(APPEND LB_WEB_ICONS ${png})
endforeach()

# The page's own files; the service worker is written after every link, named after what it caches, so
# that a new build replaces the old one's cache.
set(LB_WEB_PAGE index.html lanekeep-page.js manifest.webmanifest)
set(LB_WEB_COPIES)
foreach(file ${LB_WEB_PAGE})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND LB_WEB_COPIES ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${LB_ICON_SVG} ${CMAKE_BINARY_DIR}/icon.svg
  DEPENDS ${LB_ICON_SVG})
set(LB_WEB_CACHED index.html lanekeep-page.js manifest.webmanifest icon.svg icon-192.png icon-512.png
                  lanekeep.js lanekeep.wasm lanekeep.data)
add_custom_target(lb_web_page ALL
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          "-DFILES=${LB_WEB_CACHED}" -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  DEPENDS lanekeep ${LB_WEB_COPIES} ${LB_WEB_ICONS} ${CMAKE_BINARY_DIR}/icon.svg ${CMAKE_SOURCE_DIR}/web/sw.js
  BYPRODUCTS ${CMAKE_BINARY_DIR}/sw.js
  COMMENT "The page's service worker"
  VERBATIM)

# The battle benchmark in the page (battle-frame.html; bench/web_figures.py runs it): not part of the game,
# and not in the service worker's cache.
add_executable(battle-frame bench/web/BattleFrame.cpp)
target_include_directories(battle-frame PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(battle-frame PRIVATE lb_app lb_warnings)
set_target_properties(battle-frame PROPERTIES SUFFIX .js)
target_link_options(battle-frame PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=5242880 -sENVIRONMENT=web
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/share/lanekeep/data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/art@/share/lanekeep/art")
configure_file(${CMAKE_SOURCE_DIR}/web/battle-frame.html ${CMAKE_BINARY_DIR}/battle-frame.html COPYONLY)
