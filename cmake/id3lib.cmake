# id3lib 3.8.3 comes from Debian's source package (with Debian's patches applied), hardened by our
# own patches in cmake/id3lib-patches/. Its autotools set-up cannot run under the cross compiler, so
# its sources are compiled directly against a hand-written config.h.
#
# Included by the program's build (mingw-w64) and by the native fuzz build (tests/fuzz/), so paths
# are taken from this file's place, not from the including project.

set(ID3LIB_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
cmake_path(GET ID3LIB_CMAKE_DIR PARENT_PATH ID3LIB_REPO_DIR)

set(ID3LIB_SOURCE_DIR "${ID3LIB_REPO_DIR}/.cache/id3lib" CACHE PATH
    "Unpacked id3lib 3.8.3 source tree, kept pristine; fetched with apt-get source when missing")

# Fetched once per checkout, so every build tree (x86_64, i686, fuzz) shares one download.
function(fetch_id3lib_source dest)
  if(EXISTS "${dest}/src/tag.cpp")
    return()
  endif()
  # Build trees configured at the same time must not unpack into the same place.
  cmake_path(GET dest PARENT_PATH parent)
  file(MAKE_DIRECTORY "${parent}")
  file(LOCK "${dest}.lock" GUARD FUNCTION)
  if(EXISTS "${dest}/src/tag.cpp")
    return()
  endif()

  set(staging "${dest}.download")
  file(REMOVE_RECURSE "${staging}")
  file(MAKE_DIRECTORY "${staging}")
  message(STATUS "Fetching id3lib source into ${dest}")
  execute_process(
    COMMAND apt-get source id3lib3.8.3
    WORKING_DIRECTORY "${staging}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  file(GLOB unpacked LIST_DIRECTORIES true "${staging}/id3lib3.8.3-*")
  if(NOT result EQUAL 0 OR NOT EXISTS "${unpacked}/src/tag.cpp")
    message(FATAL_ERROR
      "'apt-get source id3lib3.8.3' failed (${result}). Run scripts/setup-debian.sh first: it "
      "installs dpkg-dev and adds the deb-src entry apt needs. Alternatively set "
      "ID3LIB_SOURCE_DIR to an unpacked id3lib 3.8.3 tree.\n${output}")
  endif()
  # Renamed into place only when complete, so an interrupted fetch is never taken for a tree.
  file(RENAME "${unpacked}" "${dest}")
  file(REMOVE_RECURSE "${staging}")
endfunction()

# The fetched tree is shared and stays as fetched: each build tree gets a copy of its own with our
# patches applied in order of their names. A stamp records the source and every patch's name and
# hash, so a configure re-run with the same patches keeps the copy, and any change to the list or to
# a patch makes a fresh copy (never a patch applied twice). A patch that does not apply stops the
# configure.
function(prepare_patched_id3lib pristine patch_dir dest out_var)
  file(GLOB patches CONFIGURE_DEPENDS "${patch_dir}/*.patch")
  list(SORT patches)
  # Editing a patch re-runs the configure too.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})
  set(signature "source ${pristine}\n")
  foreach(patch IN LISTS patches)
    file(SHA256 "${patch}" hash)
    cmake_path(GET patch FILENAME name)
    string(APPEND signature "${name} ${hash}\n")
  endforeach()
  string(SHA256 signature_hash "${signature}")
  set(stamp "${dest}.stamp")
  set(${out_var} "${dest}" PARENT_SCOPE)

  if(EXISTS "${stamp}" AND EXISTS "${dest}/src/tag.cpp")
    file(READ "${stamp}" recorded)
    if(recorded STREQUAL signature_hash)
      return()
    endif()
  endif()

  find_program(ID3LIB_PATCH_PROGRAM patch)
  if(NOT ID3LIB_PATCH_PROGRAM)
    message(FATAL_ERROR "'patch' not found: it is needed to apply cmake/id3lib-patches/ "
                        "(scripts/setup-debian.sh installs it with dpkg-dev).")
  endif()

  file(REMOVE "${stamp}")
  file(REMOVE_RECURSE "${dest}")
  set(copying "${dest}.copying")
  file(REMOVE_RECURSE "${copying}")
  file(MAKE_DIRECTORY "${copying}")
  file(COPY "${pristine}/include" "${pristine}/src" DESTINATION "${copying}")
  list(LENGTH patches count)
  message(STATUS "Applying ${count} id3lib patches into ${dest}")
  foreach(patch IN LISTS patches)
    execute_process(
      COMMAND "${ID3LIB_PATCH_PROGRAM}" -p1 --batch --forward --no-backup-if-mismatch
              --reject-file=- -d "${copying}" -i "${patch}"
      RESULT_VARIABLE result
      OUTPUT_VARIABLE output
      ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      file(REMOVE_RECURSE "${copying}")
      message(FATAL_ERROR "id3lib patch ${patch} does not apply to ${pristine} "
                          "(patch exit code ${result}):\n${output}")
    endif()
  endforeach()
  file(RENAME "${copying}" "${dest}")
  file(WRITE "${stamp}" "${signature_hash}")
endfunction()

# Another folder of patches (an empty one gives the library as Debian ships it) serves to check
# that a fixture still provokes its fault without the patch that fixes it.
set(ID3LIB_PATCH_DIR "${ID3LIB_CMAKE_DIR}/id3lib-patches" CACHE PATH
    "Patches applied to the id3lib source, in order of their names")

fetch_id3lib_source("${ID3LIB_SOURCE_DIR}")
prepare_patched_id3lib("${ID3LIB_SOURCE_DIR}" "${ID3LIB_PATCH_DIR}"
                       "${CMAKE_BINARY_DIR}/id3lib-patched" ID3LIB_PATCHED_DIR)

find_library(ID3LIB_ZLIB_STATIC NAMES libz.a)
if(NOT ID3LIB_ZLIB_STATIC)
  message(FATAL_ERROR "Static zlib for the target not found: run scripts/setup-debian.sh "
                      "(it installs libz-mingw-w64-dev), or zlib1g-dev for a native build.")
endif()

file(GLOB ID3LIB_SOURCES "${ID3LIB_PATCHED_DIR}/src/*.cpp")
add_library(id3lib STATIC ${ID3LIB_SOURCES})

# One config.h serves the Windows and the native (fuzz) build: it sets no platform macro.
set(ID3LIB_CONFIG_DIR "${CMAKE_CURRENT_BINARY_DIR}/id3lib-config")
configure_file("${ID3LIB_CMAKE_DIR}/id3lib-config.h" "${ID3LIB_CONFIG_DIR}/config.h" COPYONLY)

# SYSTEM keeps warnings from id3lib's headers out of the code that includes them.
target_include_directories(id3lib SYSTEM PUBLIC "${ID3LIB_PATCHED_DIR}/include")
target_include_directories(id3lib PRIVATE
  "${ID3LIB_CONFIG_DIR}"
  "${ID3LIB_PATCHED_DIR}/include/id3"
  "${ID3LIB_PATCHED_DIR}/src")
target_compile_definitions(id3lib PUBLIC ID3LIB_LINKOPTION=1 PRIVATE HAVE_CONFIG_H)
# Third-party code: its warnings are not ours to fix.
target_compile_options(id3lib PRIVATE -w)
target_link_libraries(id3lib PRIVATE "${ID3LIB_ZLIB_STATIC}")
