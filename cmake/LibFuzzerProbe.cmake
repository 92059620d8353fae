# Finds clang++ and tells whether it can build libFuzzer targets with
# AddressSanitizer: sets SKYVELLE_CLANGXX and, in the caller's scope,
# the variable named by `out_var` to ON or OFF.
function(skyvelle_probe_libfuzzer out_var)
  # Each fuzz folder asks; the probe's link costs seconds, so it runs once
  # per configure.
  get_property(result GLOBAL PROPERTY SKYVELLE_LIBFUZZER_PROBE_RESULT)
  if(NOT "${result}" STREQUAL "")
    set(${out_var} ${result} PARENT_SCOPE)
    return()
  endif()
  find_program(SKYVELLE_CLANGXX NAMES clang++ clang++-14)
  set(result OFF)
  if(SKYVELLE_CLANGXX)
    set(probe_dir ${CMAKE_BINARY_DIR}/libfuzzer_probe)
    file(WRITE ${probe_dir}/probe.cpp
         "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${SKYVELLE_CLANGXX} -fsanitize=fuzzer,address ${probe_dir}/probe.cpp -o ${probe_dir}/probe
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(result ON)
    endif()
  endif()
  set_property(GLOBAL PROPERTY SKYVELLE_LIBFUZZER_PROBE_RESULT ${result})
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
