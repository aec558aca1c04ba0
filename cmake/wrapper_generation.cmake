# How the wrapper library's sources are made and compiled, shared by wrappers/ and its tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# rk_generate_wrappers(<out dir> <files variable> [generate.py options...]): lists the files that
# tools/wrappergen/generate.py writes with those options (the names depend only on the families, the batch
# count and the recorded classes, not on the data) and adds the command that writes them from the data in
# typelib/ and the hand-written bodies in bodies/. The tests' recording interfaces use it too.
set(rk_wrappers_dir ${CMAKE_SOURCE_DIR}/wrappers CACHE INTERNAL "")
set(rk_python ${Python3_EXECUTABLE} CACHE INTERNAL "")
# The Qt headers give the enumerators that members test enumeration arguments against.
set(rk_qt_include_dirs "")
foreach(module Core Gui Widgets)
  get_target_property(dirs Qt5::${module} INTERFACE_INCLUDE_DIRECTORIES)
  list(APPEND rk_qt_include_dirs ${dirs})
endforeach()
list(REMOVE_DUPLICATES rk_qt_include_dirs)
set(rk_qt_include_dirs ${rk_qt_include_dirs} CACHE INTERNAL "")
function(rk_generate_wrappers out_dir files_var)
  set(generate ${rk_python} ${CMAKE_SOURCE_DIR}/tools/wrappergen/generate.py --out ${out_dir}
      --batches ${RK_WRAPPER_BATCHES} --qt-include ${rk_qt_include_dirs} ${ARGN})
  execute_process(COMMAND ${generate} --list OUTPUT_VARIABLE files RESULT_VARIABLE listed ERROR_VARIABLE error)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "tools/wrappergen/generate.py --list failed: ${error}")
  endif()
  string(STRIP "${files}" files)
  string(REPLACE "\n" ";" files "${files}")
  file(GLOB inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/wrappergen/*.py ${rk_wrappers_dir}/typelib/*.txt
       ${rk_wrappers_dir}/bodies/*/*.cpp)
  list(FILTER inputs EXCLUDE REGEX "/bodies/helpers/")
  add_custom_command(OUTPUT ${files}
                     COMMAND ${generate} --data ${rk_wrappers_dir}/typelib --bodies ${rk_wrappers_dir}/bodies
                     DEPENDS ${inputs}
                     COMMENT "Generating ${out_dir}"
                     VERBATIM)
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()

# Every member body, generated or hand-written, includes bodies/helpers/member_bodies.h, which parses the
# headers of three Qt modules: more than half the compile time of a batch. Precompiled once, they cost a
# source a fraction of that. The sources that are no member body (the dispatch, the helpers, the generated
# tables) need no Qt module headers and skip it.
#
# rk_precompile_bodies_header(<target> [REUSE_FROM <other>] [headers...]): <target> precompiles
# bodies/helpers/member_bodies.h and the further headers, or uses the header <other> precompiled with the
# same flags. Qt 5 keeps many wrapped operations only as deprecated, and calling them is the point: the
# pragma in member_support.h that says so does not reach through a precompiled header, so the option does.
function(rk_precompile_bodies_header target)
  cmake_parse_arguments(arg "" "REUSE_FROM" "" ${ARGN})
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${rk_wrappers_dir}/bodies/helpers/member_bodies.h
                              ${arg_UNPARSED_ARGUMENTS})
  endif()
  target_compile_options(${target} PRIVATE -Wno-deprecated-declarations)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    # ccache caches a source that uses a precompiled header only when told that the header's macros and
    # time stamps do not matter, and with GCC only when the preprocessor names the header in its output.
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

