# One library per layer folder. Sources include headers by their path from
# the top ("formats/line_file.h"), but a layer's include directory holds only
# a link to its own folder, so a header of a layer that is neither this one
# nor one it links cannot be found: an upward include does not build.
function(shelvix_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  get_filename_component(name ${folder} NAME)
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  endif()
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${root})
  shelvix_warnings(${target})
  # The tests name the layer they test by its folder.
  set_property(GLOBAL PROPERTY shelvix_layer_${name} ${target})
endfunction()

# A build configured with the environment variable CI set to "true", as
# .ci/run sets it, is CI's: it runs the same commands as a user's and still
# checks more (SHELVIX_WERROR, SHELVIX_BUILD_BENCH).
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(SHELVIX_IN_CI ON)
else()
  set(SHELVIX_IN_CI OFF)
endif()

# Warnings on every target of the project; errors where SHELVIX_WERROR is on,
# as it is in CI from the start.
option(SHELVIX_WERROR "Treat compiler warnings as errors" ${SHELVIX_IN_CI})
function(shelvix_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    # GCC 12 inlines its own std::string code at -O3 (Release) into a
    # memcpy it then reports as overlapping, for "literal" + std::string
    # and the like: a false positive of that compiler (GCC bug 105329).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(SHELVIX_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
