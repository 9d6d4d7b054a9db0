# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the folder CMakeLists files.

# halvix_test_environment(<test>...)
# The environment every test runs in: the offscreen platform, a runtime folder of the build's own
# (so that no test touches the user's settings or display), the sanitizers' options, the tools.
function(halvix_test_environment)
  set(rt ${CMAKE_BINARY_DIR}/runtime)
  file(MAKE_DIRECTORY ${rt})
  file(CHMOD ${rt} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${rt};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;HALVIX_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools;HALVIX_CLI=$<TARGET_FILE:halvix-cli>;HALVIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# halvix_sharded_test(<name> <shards> COMMAND <command>... [PREPARE])
# A long test as <shards> ctest tests <name>-1of<n> ... that run at the same time, each given
# "--shard K/N" after the command (the command deals its cases out by it), started before the
# others (ctest starts the costliest first, and knows no costs on a fresh build). With PREPARE a
# test <name>-files runs first, the command with "--prepare DIR", and the shards get "--files DIR"
# too (the files they check, made once; ctest runs it for any of the shards).
function(halvix_sharded_test name shards)
  cmake_parse_arguments(T "PREPARE" "" "COMMAND" ${ARGN})
  set(names)
  set(files)
  if(T_PREPARE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-files)
    add_test(NAME ${name}-files COMMAND ${T_COMMAND} --prepare ${dir})
    set_tests_properties(${name}-files PROPERTIES FIXTURES_SETUP ${name}-files COST 200)
    halvix_test_environment(${name}-files)
    set(files --files ${dir})
  endif()
  foreach(k RANGE 1 ${shards})
    add_test(NAME ${name}-${k}of${shards} COMMAND ${T_COMMAND} ${files} --shard ${k}/${shards})
    list(APPEND names ${name}-${k}of${shards})
  endforeach()
  halvix_test_environment(${names})
  set_tests_properties(${names} PROPERTIES COST 100)
  if(T_PREPARE)
    set_tests_properties(${names} PROPERTIES FIXTURES_REQUIRED ${name}-files)
  endif()
endfunction()

# halvix_add_test(<name> <source>... LIBS <lib>... [SHARDS <n>])
# One QtTest executable, registered with ctest. With SHARDS n (n > 1) its test functions and data
# rows are dealt out to n ctest tests run at the same time (tests/run_shard.py lists them when a
# shard starts, so new cases join a shard by themselves); a long test's cases must therefore not
# depend on each other.
function(halvix_add_test name)
  cmake_parse_arguments(T "" "SHARDS" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  if(T_SHARDS AND T_SHARDS GREATER 1 AND HALVIX_PYTHON3)
    halvix_sharded_test(${name} ${T_SHARDS}
      COMMAND ${HALVIX_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/run_shard.py $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
    halvix_test_environment(${name})
  endif()
endfunction()

# halvix_library(<name> DEPS <lib>...)
# One static library per source folder, made of every .cpp/.h/.qrc/.ui file in that folder (not its
# subfolders). A folder with no sources yet becomes an interface library, so its dependents link.
function(halvix_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# halvix_tests(LIBS <lib>... [SHARDS <test> <n> ...])
# Every tst_*.cpp of the calling folder becomes one QtTest executable linked to LIBS; the long ones
# named under SHARDS run as that many shards (halvix_add_test).
function(halvix_tests)
  cmake_parse_arguments(T "" "" "LIBS;SHARDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    list(FIND T_SHARDS ${name} at)
    set(shards 1)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET T_SHARDS ${at} shards)
    endif()
    halvix_add_test(${name} ${src} LIBS ${T_LIBS} SHARDS ${shards})
  endforeach()
endfunction()
