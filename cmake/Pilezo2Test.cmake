# pilezo2_add_test(<name> SOURCES <files...> LIBS <libs...>)
# Builds one GoogleTest program and registers its cases with CTest. Every case runs
# headless: Qt on the offscreen platform, SDL on the dummy audio driver, and with
# PILEZO2_DATA pointing at the source tree, where the game's data folders live.
function(pilezo2_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The environment goes through `env` as the test's launcher: gtest_discover_tests of
  # CMake 3.25 flattens an ENVIRONMENT list and would keep only its first entry. The same
  # launcher runs the discovery, so listing the cases is headless too.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;PILEZO2_DATA=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# pilezo2_add_bench(<name> SOURCES <files...> LIBS <libs...>)
function(pilezo2_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# pilezo2_add_fuzzer(<name> SOURCES <files...> LIBS <libs...>): built only with PILEZO2_FUZZ.
function(pilezo2_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT PILEZO2_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
