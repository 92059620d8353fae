# The real window, picture, sound and input backend, and the game executable.
file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_package(OpenGL REQUIRED)

add_library(skyvelle_sdl STATIC ${SDL_SOURCES})
target_link_libraries(skyvelle_sdl PUBLIC skyvelle_core skyvelle_media PkgConfig::SDL2
                      PkgConfig::SDL2_TTF PkgConfig::FONTCONFIG PkgConfig::MPG123 OpenGL::GL ${CMAKE_DL_LIBS})

add_executable(skyvelle ${CMAKE_SOURCE_DIR}/src/program/main.cpp)
target_link_libraries(skyvelle PRIVATE skyvelle_sdl)
# The game runs from its own folder with the asset archives beside it.
set_target_properties(skyvelle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/game)

if(SKYVELLE_BUILD_TESTS)
  file(GLOB_RECURSE RENDER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/render/*_test.cpp)
  if(RENDER_TEST_SOURCES)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(skyvelle_render_tests ${RENDER_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/stages_installed.cpp)
    target_include_directories(skyvelle_render_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # The sound tests encode their MP3 input themselves.
    find_path(RENDER_TEST_LAME_INCLUDE lame/lame.h REQUIRED)
    find_library(RENDER_TEST_LAME_LIBRARY mp3lame REQUIRED)
    target_include_directories(skyvelle_render_tests PRIVATE ${RENDER_TEST_LAME_INCLUDE})
    target_link_libraries(skyvelle_render_tests PRIVATE skyvelle_sdl GTest::gtest GTest::gtest_main
                          ${RENDER_TEST_LAME_LIBRARY})
    # The start-up tests run the game program itself.
    add_dependencies(skyvelle_render_tests skyvelle)
    target_compile_definitions(skyvelle_render_tests PRIVATE SKYVELLE_GAME_PROGRAM="$<TARGET_FILE:skyvelle>")
    gtest_discover_tests(skyvelle_render_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "render."
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" TIMEOUT ${SKYVELLE_TEST_TIMEOUT})
    # A list of variables does not survive test discovery; the test program
    # itself also defaults SDL_AUDIODRIVER to dummy (tests/render/sdl_drivers_test.cpp).
  endif()
endif()
