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

# In a shared working tree other people's folders can be half written. Outside CI a source file
# that does not exist yet is skipped with a warning (and a target left with none is not made), so
# one unfinished folder does not stop everyone's build; in CI (CI set) it is an error as usual.
function(tb_existing_sources out)
  set(found "")
  foreach(src IN LISTS ARGN)
    if(IS_ABSOLUTE "${src}")
      set(path "${src}")
    else()
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(EXISTS "${path}" OR DEFINED ENV{CI})
      list(APPEND found "${src}")
    else()
      message(WARNING "skipping missing source ${path}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A unity build (CI's, CMAKE_UNITY_BUILD=ON) compiles a target's sources several at a time as one
# unit: the standard and JSON libraries' code that every source instantiates is then compiled once a
# batch instead of once a source. A game library's batch holds sixteen sources, a test binary's
# eight (tb_library and tb_test say why). The sources of a batch share one anonymous namespace, so two
# sources that give a file-local helper or constant the same name cannot be in one batch: those
# listed in cmake/UnityAlone.txt are compiled on their own. A developer's build compiles every
# source on its own (a touched source rebuilds alone); `CI=true ./run test` builds as CI does.
# tb_unity_alone(DIR): mark the listed sources of every target defined in DIR and below it (the
# root's CMakeLists.txt calls it once every target is defined).
function(tb_unity_alone dir)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/UnityAlone.txt" alone REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/UnityAlone.txt")
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      if(IS_ABSOLUTE "${src}")
        set(path "${src}")
      else()
        set(path "${source_dir}/${src}")
      endif()
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${path}")
      if(rel IN_LIST alone)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tb_unity_alone("${sub}")
  endforeach()
endfunction()

# tb_library(NAME SOURCES... [DEPS libs...]): a static library of one folder. Headers are included
# by their path from the repository root ("platform/engine/Engine.h") or from src/ ("core/...").
function(tb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tb_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tb_keep_marked_units(${name} ${ARG_SOURCES})
  tb_use_library_pch(${name})
  tb_collect_garbage_less(${name})
  # Sixteen sources a batch compile in 30 % less time than two batches of eight (the code that the
  # sources of a library share is made once instead of twice). A compile takes more memory: 1.25
  # to 1.6 GB in the release build, up to 1.8 GB in the checked build, where a test binary's batch
  # of eight takes 1.7 GB already; the largest process of a clean CI run grew from 2.2 to 2.6 GB.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# GCC collects its own garbage whenever its heap has grown by a share of what it was: a unity batch
# of the game's sources, which keeps most of what it allocates to the end, spent about a tenth of
# its time collecting. Collecting only past a larger heap compiles a batch some 10 % faster for 7
# to 8 % more memory (1.33 -> 1.43 GB for the largest batch of a library); the code made is the
# same. The test binaries' batches, whose heap starts with their precompiled header, gain under
# 5 % for 20 % more memory and keep the default.
function(tb_collect_garbage_less name)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:--param=ggc-min-expand=200;--param=ggc-min-heapsize=262144>")
  endif()
endfunction()

# Nine tenths of what a source of the game parses is the standard library and the JSON library
# (some 100,000 lines before its own few thousand): they are parsed once for every library, into
# one precompiled header that every library's sources reuse. Only headers from outside the game go
# in it, so that changing a header of the game rebuilds no more than before. A source compiled
# with options of its own (another optimisation level) cannot use it and says so with
# SKIP_PRECOMPILE_HEADERS. TILLBROOK_PCH=OFF builds without it (to check that every source includes
# what it uses).
function(tb_use_library_pch name)
  if(NOT TILLBROOK_PCH)
    return()
  endif()
  if(NOT TARGET tb_library_pch)
    add_library(tb_library_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/LibraryPch.cpp)
    target_link_libraries(tb_library_pch PRIVATE nlohmann_json::nlohmann_json)
    target_precompile_headers(tb_library_pch PRIVATE
      <algorithm> <any> <array> <chrono> <cmath> <cstdint> <deque> <functional> <map> <memory>
      <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>
      <nlohmann/json.hpp>)
  endif()
  target_precompile_headers(${name} REUSE_FROM tb_library_pch)
endfunction()

# Units that only register things at start-up (action kinds, mechanics) are called by no one, so
# the linker would leave them out of a static library's programs. Such a unit says
# TB_KEEP_UNIT(name) (core/KeepUnit.h); every program that links the library is then told to keep
# it. The marks are found here, so adding such a unit edits no list.
function(tb_keep_marked_units name)
  foreach(src IN LISTS ARGN)
    if(IS_ABSOLUTE "${src}")
      set(path "${src}")
    else()
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" marks REGEX "^TB_KEEP_UNIT\\([A-Za-z0-9_]+\\)")
    if(NOT marks)
      continue()
    endif()
    # A unit that carries marks is read again when it changes, so that a new mark is seen.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    foreach(mark IN LISTS marks)
      string(REGEX REPLACE "^TB_KEEP_UNIT\\(([A-Za-z0-9_]+)\\).*" "\\1" unit "${mark}")
      target_link_options(${name} INTERFACE "LINKER:--undefined=tb_keep_unit_${unit}")
    endforeach()
  endforeach()
endfunction()

# tb_test(NAME SOURCES... [DEPS libs...] [LABELS labels...] [SLOW patterns...]): one test binary,
# registered test by test with CTest. LABELS label every test of the binary ("game": the whole game
# started as the executable starts it); SLOW names tests (gtest filter patterns) that carry the label
# "slow" instead and a limit of 30 minutes. A quick edit loop leaves both out: ctest -LE 'slow|game'.
function(tb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;SLOW" ${ARGN})
  tb_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # A test binary's unity batch keeps the default eight sources: it starts from the test framework's
  # precompiled header, and eight of the assembled game's stories already take 1.7 GB to compile.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::SDL2)
  # The test framework and the JSON library are what every test file parses first; they are
  # compiled once for all test binaries (a precompiled header is some 160 MB in a debug build).
  # Reusing it needs the same flags and definitions in every test binary, which tb_test gives
  # (SDL's own definitions included, which most test binaries get through the platform anyway).
  if(NOT TARGET tb_test_pch)
    add_library(tb_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(tb_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json PkgConfig::SDL2)
    target_compile_definitions(tb_test_pch PRIVATE
      TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TB_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(tb_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)
  endif()
  target_precompile_headers(${name} REUSE_FROM tb_test_pch)
  target_compile_definitions(${name} PRIVATE
    TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # gtest_discover_tests splits a list-valued ENVIRONMENT property into separate properties, so
  # the test environment goes through `env` as the tests' launcher instead.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;TB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # A fresh build tree has no record of how long each test took, and ctest would start the tests
  # in the order they were found: the stories that take minutes, found late, then run on alone at
  # the end while the other cores wait. A cost starts the long ones first (a labelled binary's
  # tests are the assembled game's, tens of seconds each; the slow ones take minutes). Once a run
  # has recorded the real times, ctest goes by those.
  set(labels "")
  if(ARG_LABELS)
    set(labels PROPERTIES LABELS "${ARG_LABELS}" COST 100)
  endif()
  if(ARG_SLOW)
    string(JOIN ":" slow ${ARG_SLOW})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow}" ${labels})
    # A slow test gets longer than the suite's limit: on a loaded machine it can take minutes. It
    # carries the one label "slow": the discovery flattens the properties into one list, so a second
    # label would be read as a property's name and the time limit lost.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}" PROPERTIES LABELS slow TIMEOUT 1800 COST 1000)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${labels})
  endif()
endfunction()

# tb_bench(NAME SOURCES... [DEPS libs...]): a Google Benchmark program.
function(tb_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tb_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Every benchmark program, for a build of the game and the benchmarks only (CI's release build).
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()

# tb_fuzz(NAME SOURCES... [DEPS libs...] [SEEDS files-or-folders...]): a libFuzzer target (fuzz
# preset only). Its seeds are listed in fuzz_targets.txt in the build folder for ./run fuzz: one
# line "NAME<TAB>binary<TAB>seed;seed;...".
function(tb_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEEDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  string(JOIN ";" seeds ${ARG_SEEDS})
  file(APPEND "${CMAKE_BINARY_DIR}/fuzz_targets.txt" "${name}\t${CMAKE_CURRENT_BINARY_DIR}/${name}\t${seeds}\n")
endfunction()
