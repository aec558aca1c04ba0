# rk_add_tests(<dir> [PREFIX <p>] [PATTERN <glob>] [TEST_PREFIX <t>] [ALONE <names>...] [LIBS ...]
#              [INCLUDES ...] [DEFINITIONS ...] [DEPENDS ...] [PROGRAMS <variable>])
# Builds the <dir>/<PATTERN> sources (dir relative to the calling CMakeLists.txt; PATTERN defaults to
# test_*.cpp) into one program per harness their tests need (rk_test_harness): <p>_tests (GoogleTest's
# main), <p>_gui_tests (support/qt_test_main.cpp: the tests run on a QApplication's GUI thread) and
# <p>_session_tests (support/proxy_test_main.cpp: a host thread runs them in a session with the loaded
# proxy), where PREFIX defaults to dir with '/' as '_'. The sources named in ALONE (file names
# without extension) get a program of their own, <p>_<name>, with their own main() or a process to
# themselves. ctest runs every test case in a process of its own, so a fault in one case hides no other.
# TEST_PREFIX goes before the names ctest shows; DEPENDS are targets built before each program. Each
# source's program is then known as rk_test_program(<file name without extension>); PROGRAMS names a
# variable that receives the programs made.
#
# In a sanitizer tree only the sources its list names are built (cmake/sanitizers.cmake, which also sets
# rk_tests_dir).
add_library(rk_qt_test_main OBJECT EXCLUDE_FROM_ALL ${rk_tests_dir}/support/qt_test_main.cpp)
target_link_libraries(rk_qt_test_main PUBLIC Qt5::Widgets GTest::gtest)

# rk_test_harness(<source> <out variable>): proxy, qt or plain: the main() a source's tests need, told by
# the harness header it includes, itself or through the tests' own headers.
function(rk_test_harness source out)
  file(STRINGS ${source} lines REGEX "^#include \"")
  set(harness plain)
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header STREQUAL "support/proxy_test_app.h")
      set(harness proxy)
    elseif(header STREQUAL "support/qt_test_app.h")
      set(inner qt)
    elseif(EXISTS ${rk_tests_dir}/${header})
      rk_test_harness(${rk_tests_dir}/${header} inner)
    else()
      set(inner plain)
    endif()
    if(harness STREQUAL "proxy" OR inner STREQUAL "proxy")
      set(harness proxy)
      break()
    elseif(inner STREQUAL "qt")
      set(harness qt)
    endif()
  endforeach()
  set(${out} ${harness} PARENT_SCOPE)
endfunction()

# The program that holds the source named <name> (file name without extension), or empty.
function(rk_test_program name out)
  get_property(program GLOBAL PROPERTY rk_test_program_${name})
  set(${out} ${program} PARENT_SCOPE)
endfunction()

function(rk_add_test_program target harness)
  cmake_parse_arguments(arg "" "TEST_PREFIX" "SOURCES;LIBS;INCLUDES;DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${target} ${arg_SOURCES})
  # The tests' own headers are included by their path under tests/ ("support/...", "proxy/...").
  target_include_directories(${target} PRIVATE ${arg_INCLUDES} ${rk_tests_dir})
  target_link_libraries(${target} PRIVATE ${arg_LIBS} rk_sanitizer_aids GTest::gmock GTest::gtest)
  if(harness STREQUAL "qt")
    target_link_libraries(${target} PRIVATE rk_qt_test_main Qt5::Widgets)
  elseif(harness STREQUAL "proxy")
    target_sources(${target} PRIVATE ${rk_tests_dir}/support/proxy_test_main.cpp)
  elseif(harness STREQUAL "plain")
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  target_compile_options(${target} PRIVATE -O0)  # test code gains nothing from optimisation but build time
  # A few sources to a unit: each puts its helpers and tests in a namespace named after itself.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
  foreach(source ${arg_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    # Sources share a unit, so an anonymous namespace would put two sources' helpers in one scope.
    file(STRINGS ${source} anonymous REGEX "^namespace {$")
    if(anonymous)
      message(FATAL_ERROR "${source}: name its namespace after the file (namespace ${name} {): test sources "
                          "compile a few to a unit")
    endif()
    file(STRINGS ${source} declares_qobject REGEX "Q_OBJECT")  # test classes with their own meta-objects
    if(declares_qobject)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    set_property(GLOBAL PROPERTY rk_test_program_${name} ${target})
  endforeach()
  if(rk_sanitizer_label)
    add_dependencies(rk_sanitized_tests ${target})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${arg_TEST_PREFIX}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # The program's tests are known only when ctest runs, in the variable <target>_TESTS: a script queued
  # after the discovery gives them their environment (a list, which gtest_discover_tests's PROPERTIES
  # would split) and the sanitizer's label.
  set(environment QT_QPA_PLATFORM=offscreen RK_TEST_BUILD_DIR=${CMAKE_BINARY_DIR} ${rk_sanitizer_env})
  set(script ${CMAKE_BINARY_DIR}/test_properties/${target}.cmake)
  file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES ENVIRONMENT "@environment@" LABELS "@rk_sanitizer_label@")
endif()
]=])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(rk_add_tests dir)
  cmake_parse_arguments(arg "" "PREFIX;PATTERN;TEST_PREFIX;PROGRAMS" "ALONE;LIBS;INCLUDES;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT arg_PREFIX)
    string(REPLACE "/" "_" arg_PREFIX ${dir})
  endif()
  if(NOT arg_PATTERN)
    set(arg_PATTERN test_*.cpp)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${arg_PATTERN})
  rk_sanitized_sources(sources)
  set(pass_on TEST_PREFIX "${arg_TEST_PREFIX}" LIBS ${arg_LIBS} INCLUDES ${arg_INCLUDES}
              DEFINITIONS ${arg_DEFINITIONS} DEPENDS ${arg_DEPENDS})
  set(programs "")
  set(plain_sources "")
  set(qt_sources "")
  set(proxy_sources "")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    rk_test_harness(${source} harness)
    if(name IN_LIST arg_ALONE)
      rk_add_test_program(${arg_PREFIX}_${name} ${harness} SOURCES ${source} ${pass_on})
      list(APPEND programs ${arg_PREFIX}_${name})
    else()
      list(APPEND ${harness}_sources ${source})
    endif()
  endforeach()
  set(plain_suffix tests)
  set(qt_suffix gui_tests)
  set(proxy_suffix session_tests)
  foreach(harness plain qt proxy)
    if(${harness}_sources)
      set(target ${arg_PREFIX}_${${harness}_suffix})
      rk_add_test_program(${target} ${harness} SOURCES ${${harness}_sources} ${pass_on})
      list(APPEND programs ${target})
    endif()
  endforeach()
  if(arg_PROGRAMS)
    set(${arg_PROGRAMS} ${programs} PARENT_SCOPE)
  endif()
endfunction()
