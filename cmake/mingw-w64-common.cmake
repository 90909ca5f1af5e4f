# Cross build for Windows with Debian's mingw-w64 (POSIX thread model, which
# std::thread and GoogleTest need); the including file sets `triplet` and
# `wine_names`. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe carries its C and C++ runtime and winpthreads, so it runs where
# no mingw DLL is installed.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(SHELVIX_WINE NAMES ${wine_names})
if(SHELVIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SHELVIX_WINE})
endif()
