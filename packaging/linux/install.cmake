# Linux: the programs, the desktop entry with its icons and AppStream data,
# manual pages and bash completion, in the places of the FHS. CPack turns the
# installed tree into the Debian package.
include(GNUInstallDirs)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(app_id org.shelvix.Shelvix)

# Makes OUTPUT from SOURCE by COMMAND (a shell line) at build time and
# installs it into DESTINATION.
set(generated_files)
function(install_generated output source destination)
  get_filename_component(folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${output} COMMAND ${ARGN} DEPENDS ${source} VERBATIM)
  install(FILES ${output} DESTINATION ${destination})
  set(generated_files ${generated_files} ${output} PARENT_SCOPE)
endfunction()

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
  set(svg ${here}/${app_id}.svg)
  install(FILES ${svg} DESTINATION ${icons}/scalable/apps)
  list(APPEND manual_pages shelvix)

  # The SVG is the only drawing; the bitmap sizes are rendered from it.
  find_program(SHELVIX_RSVG_CONVERT rsvg-convert)
  if(SHELVIX_RSVG_CONVERT)
    foreach(size 16 22 24 32 48 64 128 256)
      set(png ${generated}/icons/${size}/${app_id}.png)
      install_generated(${png} ${svg} ${icons}/${size}x${size}/apps
                        ${SHELVIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg})
    endforeach()
  else()
    message(STATUS "rsvg-convert not found: only the SVG icon is installed")
  endif()
endif()

find_program(SHELVIX_SCDOC scdoc)
if(SHELVIX_SCDOC)
  foreach(name ${manual_pages})
    # Through a file, not a pipe: a page scdoc refuses fails the build
    # instead of installing as an empty one.
    set(page ${generated}/man/${name}.1)
    install_generated(${page}.gz ${here}/${name}.1.scd ${CMAKE_INSTALL_MANDIR}/man1
                      ${SHELVIX_SCDOC} < ${here}/${name}.1.scd > ${page} && gzip -9nf ${page})
  endforeach()
else()
  message(STATUS "scdoc not found: the manual pages are not built")
endif()

# Debian wants the licence in its machine-readable form and the changelog
# compressed, both in the package's doc folder.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/shelvix)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" licence_terms "${licence}")
set(copyright_holders ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence_terms " ${licence_terms}")
configure_file(${here}/copyright.in ${generated}/copyright @ONLY)
install(FILES ${generated}/copyright DESTINATION ${doc})
install_generated(${generated}/changelog.gz ${here}/changelog ${doc}
                  gzip -9n < ${here}/changelog > ${generated}/changelog.gz)

add_custom_target(shelvix_generated_files ALL DEPENDS ${generated_files})
add_dependencies(shelvix_package_contents shelvix_generated_files)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Data no library links, so shlibdeps cannot see them: Qt's Chinese texts, a
# font with Chinese (without one every Chinese text of the window shows as
# boxes), and the icon theme whose index lets Qt find the window's icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
