# What `cmake --install` puts under the prefix: the program, its bundle, a desktop
# entry, the icon in the hicolor theme (SVG and PNG sizes rendered at build time from
# resources/desktop/quorlith.svg) and the AppStream metainfo.

set(QUORLITH_APP_ID org.quorlith.Quorlith)
set(QUORLITH_HOMEPAGE "https://quorlith.org" CACHE STRING
    "Home page named in the AppStream metainfo; its screens/ folder holds the screenshot")
# The screenshot the metainfo names: a file of docs/screens/, published under the
# home page's screens/ folder.
set(QUORLITH_SCREENSHOT home-light-768.png)
set(QUORLITH_ICON_SIZES 16 22 24 32 48 64 128 256 512)

set(QUORLITH_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(QUORLITH_ICON_SVG ${QUORLITH_DESKTOP_DIR}/quorlith.svg)
set(QUORLITH_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

set(icon_pngs)
foreach(size ${QUORLITH_ICON_SIZES})
  list(APPEND icon_pngs ${QUORLITH_ICON_DIR}/${size}x${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:iconrender> ${QUORLITH_ICON_SVG} ${QUORLITH_ICON_DIR} ${QUORLITH_ICON_SIZES}
  DEPENDS iconrender ${QUORLITH_ICON_SVG}
  COMMENT "Rendering the application icon"
  VERBATIM)
add_custom_target(quorlith_icons ALL DEPENDS ${icon_pngs})

configure_file(${QUORLITH_DESKTOP_DIR}/${QUORLITH_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${QUORLITH_APP_ID}.metainfo.xml @ONLY)

install(TARGETS quorlith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quorlith_webengine LIBRARY DESTINATION ${QUORLITH_INSTALL_MODULE_DIR})
install(DIRECTORY ${QUORLITH_BUNDLE_DIR}/ DESTINATION ${QUORLITH_INSTALL_BUNDLE_DIR})
install(FILES ${QUORLITH_DESKTOP_DIR}/${QUORLITH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QUORLITH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUORLITH_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUORLITH_APP_ID}.svg)
foreach(size ${QUORLITH_ICON_SIZES})
  install(FILES ${QUORLITH_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUORLITH_APP_ID}.png)
endforeach()
