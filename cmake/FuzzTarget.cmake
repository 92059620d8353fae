# One fuzz target run by CTest from its seeds: built with clang and libFuzzer
# (AddressSanitizer and UndefinedBehaviorSanitizer) when the probe finds them,
# otherwise with the standalone driver of fuzz_archive and gcc's sanitizers.
# The sources are compiled here with the sanitizers, since skyvelle_core is
# built without them.
#   name       the test and the binary; its seeds are in seeds/<name> beside the caller
#   define     a preprocessor name a shared source is built for, or ""
#   sources    what to compile
#   with_core  ON to link the game code (every layer library) as well
#   PACKAGES   pkg-config prefixes of the libraries the sources use (SDL2, MPG123 ...)
#   OPTIONS    more libFuzzer options for the CTest run
include(${CMAKE_CURRENT_LIST_DIR}/LibFuzzerProbe.cmake)
skyvelle_probe_libfuzzer(SKYVELLE_HAVE_LIBFUZZER)
set(SKYVELLE_FUZZ_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(skyvelle_add_fuzz_target name define sources with_core)
  cmake_parse_arguments(FUZZ "" "" "PACKAGES;OPTIONS" ${ARGN})
  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(defines)
  if(define)
    set(defines -D${define})
  endif()
  set(cflags)
  set(libs)
  set(targets)
  foreach(package ${FUZZ_PACKAGES})
    list(APPEND cflags ${${package}_CFLAGS})
    list(APPEND libs ${${package}_LINK_LIBRARIES})
    list(APPEND targets PkgConfig::${package})
  endforeach()
  # Headers count as well (with the Makefile generator).
  set(implicit)
  foreach(source ${sources})
    list(APPEND implicit CXX ${source})
  endforeach()
  set(link)
  set(link_files)
  if(with_core)
    # The layer libraries still call each other both ways: one group.
    foreach(library ${SKYVELLE_LAYER_ARCHIVES})
      list(APPEND link_files $<TARGET_FILE:${library}>)
    endforeach()
    set(link -Wl,--start-group ${link_files} -Wl,--end-group)
  endif()
  if(SKYVELLE_HAVE_LIBFUZZER)
    add_custom_command(
      OUTPUT ${binary}
      COMMAND ${SKYVELLE_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer ${SKYVELLE_FUZZ_SANITIZE_FLAGS} ${defines}
              ${cflags} -I${CMAKE_SOURCE_DIR}/src ${sources} ${link} ${libs} -lpthread -o ${binary}
      DEPENDS ${sources} ${link_files}
      IMPLICIT_DEPENDS ${implicit}
      COMMENT "Building the ${name} fuzz target with clang and libFuzzer"
      VERBATIM)
    add_custom_target(${name}_target ALL DEPENDS ${binary})
    if(with_core)
      add_dependencies(${name}_target ${SKYVELLE_LAYER_ARCHIVES})
    endif()
  else()
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tools/fuzz_archive/standalone_driver.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE ${define})
    target_compile_options(${name} PRIVATE ${SKYVELLE_FUZZ_SANITIZE_FLAGS})
    target_link_options(${name} PRIVATE ${SKYVELLE_FUZZ_SANITIZE_FLAGS})
    target_link_libraries(${name} PRIVATE Threads::Threads ${targets})
    if(with_core)
      target_link_libraries(${name} PRIVATE skyvelle_core)
    endif()
    set(binary $<TARGET_FILE:${name}>)
  endif()
  if(SKYVELLE_BUILD_TESTS)
    add_test(NAME ${name}
             COMMAND ${binary} -seed=1 -max_total_time=20 -rss_limit_mb=2048 -timeout=10 ${FUZZ_OPTIONS}
                     -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}- ${corpus}
                     ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${SKYVELLE_FUZZ_TIMEOUT})
  endif()
endfunction()
