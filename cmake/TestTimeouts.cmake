# The time each kind of test may take before CTest stops it, so that a fault
# that makes a loop spin fails its test within minutes instead of holding CI
# until the job is killed. Every test CTest registers carries one of these as
# its TIMEOUT property, set where the test is added: a new test takes the
# limit of its kind from here.
#
# Each limit stands several times above the longest run of its kind today,
# measured with the whole suite running eight jobs at a load average of 15 to
# 45. The sanitized build runs the same code several times slower and gets
# four times as long.

# One test of a test program in its own process (the gtest_discover_tests
# entries: unit tests, media and render tests, the golden replays); the
# longest today, the walk over every screen, takes 71 s (178 s sanitized
# alone, over 600 s sanitized beside the rest of the suite), the golden
# replays 3 s.
set(SKYVELLE_TEST_TIMEOUT 450)
# A whole test program in one process: the shuffled runs (up to 290 s today)
# and the archive tests under the fuzz sanitizers (200 s).
set(SKYVELLE_WHOLE_PROGRAM_TIMEOUT 1200)
# A fuzz smoke run: 20 s of fuzzing, then the corpus once more (25 s today).
set(SKYVELLE_FUZZ_TIMEOUT 120)
# The shell checks over the source tree and the built programs (65 s today).
set(SKYVELLE_SCRIPT_TIMEOUT 240)

if(SKYVELLE_SANITIZE)
  foreach(kind TEST WHOLE_PROGRAM FUZZ SCRIPT)
    math(EXPR SKYVELLE_${kind}_TIMEOUT "${SKYVELLE_${kind}_TIMEOUT} * 4")
  endforeach()
endif()
