# Windows: the programs and their texts side by side in one folder, as the
# zip and the setup program carry them. Texts get CR LF, for Notepad.
install(TARGETS shelvix-cli RUNTIME DESTINATION .)
# The window joins when the build makes one.
if(TARGET shelvix)
  install(TARGETS shelvix RUNTIME DESTINATION .)
endif()

set(texts ${CMAKE_CURRENT_BINARY_DIR}/packaging)
include(${CMAKE_CURRENT_LIST_DIR}/readme_text.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/NOTICE ${texts}/NOTICE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${texts}/README.txt ${texts}/LICENSE.txt ${texts}/NOTICE.txt DESTINATION .)
configure_file(${CMAKE_CURRENT_LIST_DIR}/shelvix.nsi.in ${texts}/shelvix.nsi @ONLY)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME shelvix-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
