# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the folder CMakeLists files.

# halvix_add_test(<name> <source>... LIBS <lib>...)
# One QtTest executable, registered with ctest, run on the offscreen platform with its
# own runtime folder so that no test touches the user's settings or display.
function(halvix_add_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  add_test(NAME ${name} COMMAND ${name})
  set(rt ${CMAKE_BINARY_DIR}/runtime)
  file(MAKE_DIRECTORY ${rt})
  file(CHMOD ${rt} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${rt};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;HALVIX_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools;HALVIX_CLI=$<TARGET_FILE:halvix-cli>;HALVIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
