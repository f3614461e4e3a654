# Helpers shared by every folder of the build.

# tb_add_tree(ROOT): add every folder below ROOT (ROOT included) that has a CMakeLists.txt.
function(tb_add_tree root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/CMakeLists.txt"
       "${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt")
  list(REMOVE_DUPLICATES lists)
  list(SORT lists)
  foreach(file IN LISTS lists)
    get_filename_component(dir "${file}" DIRECTORY)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/${rel}")
  endforeach()
endfunction()

# tb_library(NAME SOURCES... [DEPS libs...]): a static library of one folder. Headers are included
# by their path from the repository root ("platform/engine/Engine.h") or from src/ ("app/...").
function(tb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tb_test(NAME SOURCES... [DEPS libs...]): one test binary, registered test by test with CTest.
function(tb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;TB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# tb_bench(NAME SOURCES... [DEPS libs...]): a Google Benchmark program.
function(tb_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
