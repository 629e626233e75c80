# `cmake --install`: the five programs into bin with their manual pages, and for the three that
# have windows a desktop entry, an icon and AppStream metainfo, where desktops and software
# centres look for them; the file types of replays and levels, which the game's hidden replay
# entry and the editor's entry open.
include(GNUInstallDirs)

install(TARGETS tarvel-levelcheck tarvel-levelgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/tarvel-levelcheck.6
  ${PROJECT_SOURCE_DIR}/docs/man/tarvel-levelgen.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET tarvel AND TARGET tunewick AND TARGET tarvel-edit)
  install(TARGETS tarvel tunewick tarvel-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel.desktop
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tunewick.desktop
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel-edit.desktop
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel-replay.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES
      ${PROJECT_SOURCE_DIR}/docs/man/tarvel.6
      ${PROJECT_SOURCE_DIR}/docs/man/tunewick.6
      ${PROJECT_SOURCE_DIR}/docs/man/tarvel-edit.6
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES
      ${PROJECT_SOURCE_DIR}/assets/icons/tarvel.png
      ${PROJECT_SOURCE_DIR}/assets/icons/tunewick.png
      ${PROJECT_SOURCE_DIR}/assets/icons/tarvel-edit.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel.metainfo.xml
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tunewick.metainfo.xml
      ${PROJECT_SOURCE_DIR}/data/io.github.tarvel.tarvel-edit.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
