# The help file quenlo.chm, compiled from the pages in res/help and put beside corvella.exe, where
# Help > Contents opens it. chmcmd (Free Pascal's CHM compiler) writes the .chm into its current
# directory, so it runs in a copy of res/help in the build tree and the result is copied out only
# when it succeeded: a failed run never leaves a partial help file beside the program.

find_program(CHMCMD_EXECUTABLE chmcmd)
if(NOT CHMCMD_EXECUTABLE)
  message(FATAL_ERROR "chmcmd, the compiler of the help file, was not found: install Debian's "
                      "fp-utils package (scripts/setup-debian.sh does).")
endif()

set(HELP_SOURCE_DIR "${CMAKE_SOURCE_DIR}/res/help")
set(HELP_STAGING_DIR "${CMAKE_BINARY_DIR}/help")
set(HELP_FILE "${CMAKE_BINARY_DIR}/quenlo.chm")
file(GLOB HELP_SOURCES CONFIGURE_DEPENDS "${HELP_SOURCE_DIR}/*")

add_custom_command(
  OUTPUT "${HELP_FILE}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${HELP_STAGING_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${HELP_SOURCE_DIR}" "${HELP_STAGING_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${HELP_STAGING_DIR}" "${CHMCMD_EXECUTABLE}" quenlo.hhp
  COMMAND "${CMAKE_COMMAND}" -E copy "${HELP_STAGING_DIR}/quenlo.chm" "${HELP_FILE}"
  DEPENDS ${HELP_SOURCES}
  COMMENT "Compiling the help file quenlo.chm"
  VERBATIM)
add_custom_target(quenlo_chm ALL DEPENDS "${HELP_FILE}")
