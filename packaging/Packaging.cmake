# What makes blinkcheck an installed desktop program (icons, desktop entry, AppStream
# data, manual pages, bash completion, licence) and the Debian package that
# `cpack -G DEB` builds from it (scripts/package.sh).
if(BLINKCHECK_FUZZ)
  return()
endif()
include(GNUInstallDirs)

set(BLINKCHECK_APP_ID io.github.blinkcheck)
set(BLINKCHECK_HOMEPAGE https://blinkcheck.github.io/)
set(BLINKCHECK_MAINTAINER "blinkcheck developers <blinkcheck@users.noreply.github.com>")
set(BLINKCHECK_ICON_SIZES 16 22 24 32 48 64 128 256)

# Manual pages from their scdoc sources, compressed the way Debian wants them
# (gzip -9n: no name or time stamp, so builds are reproducible).
find_program(SCDOC_EXECUTABLE scdoc)
find_program(GZIP_EXECUTABLE gzip)
set(manpages blinkcheck-cli)
if(BLINKCHECK_BUILD_APP)
  list(APPEND manpages blinkcheck)
endif()
if(SCDOC_EXECUTABLE AND GZIP_EXECUTABLE)
  set(manfiles)
  foreach(page IN LISTS manpages)
    set(src "${PROJECT_SOURCE_DIR}/docs/${page}.1.scd")
    set(out "${PROJECT_BINARY_DIR}/man/${page}.1.gz")
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
      COMMAND sh -c "\"$1\" < \"$2\" | \"$3\" -9n > \"$4\"" sh
              "${SCDOC_EXECUTABLE}" "${src}" "${GZIP_EXECUTABLE}" "${out}"
      DEPENDS "${src}"
      COMMENT "Manual page ${page}(1)"
      VERBATIM)
    list(APPEND manfiles "${out}")
  endforeach()
  add_custom_target(blinkcheck_manpages ALL DEPENDS ${manfiles})
  install(FILES ${manfiles} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "scdoc or gzip not found: the manual pages are not built (bash scripts/install-deps.sh)")
endif()

# Bash completion, where bash-completion looks for it on demand
# (pkg-config --variable=completionsdir bash-completion, below the install prefix).
install(FILES "${PROJECT_SOURCE_DIR}/packaging/blinkcheck-cli.bash-completion"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME blinkcheck-cli)

if(BLINKCHECK_BUILD_APP)
  foreach(size IN LISTS BLINKCHECK_ICON_SIZES)
    install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/blinkcheck-${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME blinkcheck.png)
  endforeach()
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/blinkcheck.svg"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/${BLINKCHECK_APP_ID}.desktop"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/${BLINKCHECK_APP_ID}.metainfo.xml"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The browser edition: one HTML file with everything inside, which opens offline in a
# browser; scripts/build-web.sh builds it (scripts/package.sh runs it first). It is part of
# the package, so installing without it fails rather than leaving it out.
set(BLINKCHECK_WEB_PAGE "${PROJECT_SOURCE_DIR}/build-web/blinkcheck.html" CACHE FILEPATH
    "The page scripts/build-web.sh built")
install(CODE "
  if(NOT EXISTS \"${BLINKCHECK_WEB_PAGE}\")
    message(FATAL_ERROR \"The browser page ${BLINKCHECK_WEB_PAGE} is not built: run bash scripts/build-web.sh first.\")
  endif()")
install(FILES "${BLINKCHECK_WEB_PAGE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/blinkcheck/web)

# The licence and the history, where Debian keeps them for every package.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(GZIP_EXECUTABLE)
  set(changelog "${PROJECT_BINARY_DIR}/changelog.gz")
  add_custom_command(OUTPUT "${changelog}"
    COMMAND sh -c "\"$1\" -9n < \"$2\" > \"$3\"" sh
            "${GZIP_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/packaging/changelog" "${changelog}"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
    VERBATIM)
  add_custom_target(blinkcheck_changelog ALL DEPENDS "${changelog}")
  install(FILES "${changelog}" DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package: its dependencies come from the binaries (dpkg-shlibdeps) plus
# what the program loads at run time: the Japanese font and Qt's platform plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blinkcheck)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "blinkcheck developers")
set(CPACK_PACKAGE_CONTACT "${BLINKCHECK_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${BLINKCHECK_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checker for the lighting patterns of sign flashers")
set(CPACK_PACKAGE_DESCRIPTION
"blinkcheck plays the lighting patterns of a multi-circuit flasher unit, the
unit that drives the bulbs of an illuminated sign, on a row of light-bulb
pictures in real time, with sliders for the step speed and the afterglow of
the bulbs. Patterns are written in a small line-oriented text language and
kept in Shift-JIS (CP932) text files. The user interface is Japanese.

blinkcheck-cli lists, checks and compiles patterns for scripts and for the
firmware of a real flasher.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BLINKCHECK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BLINKCHECK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins")
include(CPack)
