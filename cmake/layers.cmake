# One library per layer folder. Sources include headers by their path from
# the top ("formats/line_file.h"), but a layer's include directory holds only
# a link to its own folder, so a header of a layer that is neither this one
# nor one it links cannot be found: an upward include does not build.
#
# FENCED names headers of the folder that write files raw, with no backup:
# they are left off the layer's include directory, which then links the
# folder's other entries one by one, and are found only by what links
# shelvix_raw_writers: the layer itself, the backups, the test programs.
# Above formats/ a catalog or a reader's file can be written only through
# backups/replace.h, since no other writer's header can be included there.
add_library(shelvix_raw_writers INTERFACE)
function(shelvix_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FENCED")
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  get_filename_component(name ${folder} NAME)
  set(source ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT arg_FENCED)
    if(NOT EXISTS ${root}/${name})
      file(CREATE_LINK ${source} ${root}/${name} SYMBOLIC)
    endif()
  else()
    if(IS_SYMLINK ${root}/${name})
      file(REMOVE ${root}/${name})
    endif()
    file(MAKE_DIRECTORY ${root}/${name})
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    foreach(entry ${entries})
      set(link ${root}/${name}/${entry})
      if(entry IN_LIST arg_FENCED)
        file(REMOVE ${link})
      elseif(NOT EXISTS ${link} AND NOT IS_SYMLINK ${link})
        file(CREATE_LINK ${source}/${entry} ${link} SYMBOLIC)
      endif()
    endforeach()
    set(fenced_root ${CMAKE_BINARY_DIR}/layers-fenced/${folder})
    file(MAKE_DIRECTORY ${fenced_root}/${name})
    foreach(header ${arg_FENCED})
      if(NOT EXISTS ${source}/${header})
        message(FATAL_ERROR "${target}: no header ${folder}/${header} to fence")
      endif()
      if(NOT EXISTS ${fenced_root}/${name}/${header})
        file(CREATE_LINK ${source}/${header} ${fenced_root}/${name}/${header} SYMBOLIC)
      endif()
    endforeach()
    target_include_directories(shelvix_raw_writers INTERFACE ${fenced_root})
    set_property(GLOBAL APPEND PROPERTY shelvix_fenced_roots ${fenced_root})
  endif()
  add_library(${target} STATIC ${arg_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PUBLIC ${root})
  if(arg_FENCED)
    target_link_libraries(${target} PRIVATE shelvix_raw_writers)
  endif()
  shelvix_warnings(${target})
  # The tests name the layer they test by its folder.
  set_property(GLOBAL PROPERTY shelvix_layer_${name} ${target})
endfunction()

# The one source file of a layer above the fence that writes a file raw,
# where no catalog can be meant: the writer of the books' bookinfo.dat.
function(shelvix_raw_writer_source source)
  get_property(roots GLOBAL PROPERTY shelvix_fenced_roots)
  set_property(SOURCE ${source} APPEND PROPERTY INCLUDE_DIRECTORIES ${roots})
endfunction()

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
