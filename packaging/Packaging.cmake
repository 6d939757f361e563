# What `cmake --install` puts where, and the Debian package CPack builds from
# the same rules (`make package`).

include(GNUInstallDirs)

# Debian wants 0755 folders whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tonalyx-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages carry the project's version and go in gzip-compressed, as
# Debian's man expects them.
find_program(TONALYX_GZIP gzip)
set(man_pages tonalyx-cli.1)
if(TARGET tonalyx)
  list(APPEND man_pages tonalyx.1)
endif()
set(man_outputs)
foreach(page IN LISTS man_pages)
  configure_file(${packaging_dir}/${page}.in ${packaging_out}/man/${page} @ONLY)
  if(TONALYX_GZIP)
    add_custom_command(
      OUTPUT ${packaging_out}/man1/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${packaging_out}/man/${page} ${packaging_out}/man1/${page}
      COMMAND ${TONALYX_GZIP} -9nf ${packaging_out}/man1/${page}
      DEPENDS ${packaging_out}/man/${page}
      VERBATIM)
    list(APPEND man_outputs ${packaging_out}/man1/${page}.gz)
  else()
    list(APPEND man_outputs ${packaging_out}/man/${page})
  endif()
endforeach()
add_custom_target(man-pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET tonalyx)
  install(TARGETS tonalyx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging_dir}/tonalyx.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/tonalyx-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME tonalyx.xml)
  install(FILES ${packaging_dir}/icons/tonalyx.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${packaging_dir}/icons/${size}x${size}/tonalyx.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tonalyx)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonalyx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tonalyx")
set(CPACK_PACKAGE_CONTACT "Tonalyx maintainers <maintainers@tonalyx.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for Roland D-20 sound libraries and banks")
# CPack puts the summary above this text itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tonalyx opens the sound files of the Roland D-20 synthesizer: SynthWorks
libraries (*.lib) and sound banks (*.snd), Caged Art's sound banks (*.d10)
and SysEx banks (*.syx). It shows every tone and partial with the values the
D-20 would reject in red, lists the sounds and patches of a file, saves or
prints those lists, and checks a whole library or bank for damaged tones.
It only reads sound files; it never changes one.

The package holds the viewer (tonalyx) and a command-line tool for scripts
and batch checks (tonalyx-cli).")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tonalyx.org/")
if(DEFINED TONALYX_HOME_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TONALYX_HOME_PAGE}")
endif()
# Qt 6 and the C++ runtime come from dpkg-shlibdeps, which reads the binaries;
# the fonts the windows are drawn in are loaded at run time and named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation2, fonts-wine")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
