# Cross build for 32-bit Windows, the reader's own platform; its tests need
# Debian's wine32 (i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triplet i686-w64-mingw32)
set(wine_names wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
