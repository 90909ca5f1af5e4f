# Linux: the programs, the desktop entry with its icons and AppStream data,
# manual pages and bash completion, in the places of the FHS. CPack turns the
# installed tree into the Debian package.
include(GNUInstallDirs)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(app_id org.shelvix.Shelvix)
file(MAKE_DIRECTORY ${generated}/man)

install(TARGETS shelvix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${here}/shelvix-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME shelvix-cli)
set(manual_pages shelvix-cli)

# Menu entry, icons and software-centre data only belong with the window.
if(TARGET shelvix)
  install(TARGETS shelvix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${here}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${here}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${here}/${app_id}.svg DESTINATION ${icons}/scalable/apps)
  list(APPEND manual_pages shelvix)

  # The SVG is the only drawing; the bitmap sizes are rendered from it.
  find_program(SHELVIX_RSVG_CONVERT rsvg-convert)
  if(SHELVIX_RSVG_CONVERT)
    set(pngs)
    foreach(size 16 22 24 32 48 64 128 256)
      set(png ${generated}/icons/${size}/${app_id}.png)
      file(MAKE_DIRECTORY ${generated}/icons/${size})
      add_custom_command(
        OUTPUT ${png}
        COMMAND ${SHELVIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${here}/${app_id}.svg
        DEPENDS ${here}/${app_id}.svg
        COMMENT "Rendering the ${size} px icon")
      install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps)
      list(APPEND pngs ${png})
    endforeach()
    add_custom_target(shelvix_icons ALL DEPENDS ${pngs})
    add_dependencies(shelvix_package_contents shelvix_icons)
  else()
    message(STATUS "rsvg-convert not found: only the SVG icon is installed")
  endif()
endif()

find_program(SHELVIX_SCDOC scdoc)
if(SHELVIX_SCDOC)
  set(pages)
  foreach(name ${manual_pages})
    set(page ${generated}/man/${name}.1.gz)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${SHELVIX_SCDOC} < ${here}/${name}.1.scd | gzip -9n > ${page}
      DEPENDS ${here}/${name}.1.scd
      COMMENT "Building the manual page ${name}(1)"
      VERBATIM)
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(shelvix_manual_pages ALL DEPENDS ${pages})
  add_dependencies(shelvix_package_contents shelvix_manual_pages)
else()
  message(STATUS "scdoc not found: the manual pages are not built")
endif()

# Debian wants the licence in its machine-readable form and the changelog
# compressed, both in the package's doc folder.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" licence_terms "${licence}")
set(copyright_holders ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_terms " ${licence_terms}")
configure_file(${here}/copyright.in ${generated}/copyright @ONLY)
add_custom_command(
  OUTPUT ${generated}/changelog.gz
  COMMAND gzip -9n < ${here}/changelog > ${generated}/changelog.gz
  DEPENDS ${here}/changelog
  VERBATIM)
add_custom_target(shelvix_changelog ALL DEPENDS ${generated}/changelog.gz)
add_dependencies(shelvix_package_contents shelvix_changelog)
install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/shelvix)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
