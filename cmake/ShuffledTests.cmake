# Runs of a whole test program in one process, its tests in a shuffled order:
# a test that leans on what an earlier one left behind fails here, where the
# one-test-per-process runs of gtest_discover_tests cannot see it.
#
#   add_shuffled_runs(<test target> SEEDS <seed>... [ENVIRONMENT <var=value>...])
#
# adds one CTest test per seed, named <target>.shuffled.<seed>, that runs the
# program with --gtest_shuffle --gtest_random_seed=<seed>. A fixed seed repeats
# the same order, so a failure can be run again with the seed in its name.
function(add_shuffled_runs target)
  cmake_parse_arguments(PARSE_ARGV 1 SHUFFLED "" "" "SEEDS;ENVIRONMENT")
  if(NOT SHUFFLED_SEEDS)
    message(FATAL_ERROR "add_shuffled_runs(${target}): give at least one seed after SEEDS")
  endif()
  foreach(seed ${SHUFFLED_SEEDS})
    set(name ${target}.shuffled.${seed})
    add_test(NAME ${name} COMMAND ${target} --gtest_shuffle --gtest_random_seed=${seed} --gtest_brief=1)
    if(SHUFFLED_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${SHUFFLED_ENVIRONMENT}")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS shuffled TIMEOUT ${SKYVELLE_WHOLE_PROGRAM_TIMEOUT})
  endforeach()
endfunction()
