# What `cmake --install` puts where, and the packages CPack makes of it: the
# Debian package on Linux, a zip on Windows (scripts/package.sh also builds
# the Windows setup program from two installed trees).
set(CPACK_PACKAGE_NAME shelvix)
set(CPACK_PACKAGE_VENDOR "The Shelvix developers")
set(CPACK_PACKAGE_CONTACT "The Shelvix developers <report@shelvix.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://shelvix.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rebuild and edit the catalogs of the SSReader e-book reader")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The SSReader e-book reader lists only the books entered in the catalogs\n"
  "of its local library, so books copied to a disk, or left behind after\n"
  "the reader was reinstalled, cannot be found from within the reader.\n"
  "Shelvix rebuilds such catalogs from the book folders themselves (each\n"
  "book a folder of PDG page files), registers them with the reader, also\n"
  "with a reader running under Wine, and edits the catalogs of the reader's\n"
  "library in a grid.\n"
  "\n"
  "The package holds the window, shelvix, and the command line program for\n"
  "scripts, shelvix-cli.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# All the installation takes and nothing else (no tests, no benchmarks):
# scripts/package.sh builds this target alone.
add_custom_target(shelvix_package_contents)
add_dependencies(shelvix_package_contents shelvix-cli)
if(TARGET shelvix)
  add_dependencies(shelvix_package_contents shelvix)
endif()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/install.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/linux/install.cmake)
endif()

include(CPack)
