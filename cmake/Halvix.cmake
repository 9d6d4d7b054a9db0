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

# halvix_tests(LIBS <lib>...)
# Every tst_*.cpp of the calling folder becomes one QtTest executable linked to LIBS.
function(halvix_tests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    halvix_add_test(${name} ${src} LIBS ${T_LIBS})
  endforeach()
endfunction()
