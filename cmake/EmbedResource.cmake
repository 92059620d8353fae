# Program resources are embedded into the library at build time, the way the
# original program carries them inside its executable. Each resource becomes a
# byte array registered under its name and type (see platform/resources.h).
#
# resources/resources.txt lists them, one per line: NAME TYPE FILE [ENCODING]
# A text resource with an ENCODING is converted from UTF-8 to that encoding
# with iconv when it is embedded.
set(SKYVELLE_RESOURCE_SOURCES "")
set(_res_list ${CMAKE_SOURCE_DIR}/resources/resources.txt)
set(_res_out ${CMAKE_BINARY_DIR}/generated/embedded_resources.cpp)
file(GLOB _res_inputs ${CMAKE_SOURCE_DIR}/resources/*)
add_custom_command(
  OUTPUT ${_res_out}
  COMMAND ${CMAKE_COMMAND} -DLIST=${_res_list} -DOUT=${_res_out} -DSRC=${CMAKE_SOURCE_DIR}/resources
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
  DEPENDS ${_res_inputs} ${CMAKE_SOURCE_DIR}/cmake/EmbedResourceScript.cmake
  COMMENT "Embedding program resources")
set(SKYVELLE_RESOURCE_SOURCES ${_res_out})
