# Test programs that also run under a sanitizer. To opt a program in, add its target name (the program's
# file name, such as common_test_stubmanager) to a list below; nothing changes where the program is
# declared. A name with '*' stands for every program it matches (proxy_test_*), so that an area's new
# programs join by themselves. A program may be in both lists. A sanitizer tree stops at configuration on
# a name that names nothing. Programs that a listed program starts (RK_SANITIZED_HELPERS, a property of
# the listed program's target) get the same aids as it.
#
# tools/test.sh configures one tree with -DRK_SANITIZE=thread (ThreadSanitizer) and one with
# -DRK_SANITIZE=address (AddressSanitizer with UndefinedBehaviorSanitizer), builds only the target
# rk_sanitized_tests there (the listed programs and what they link) and runs `ctest -L tsan` or
# `ctest -L asan`. The listed programs' tests carry the label and the sanitizer options (suppressions,
# stop at the first report), so `ctest -L tsan` in a sanitizer tree runs them by hand as test.sh does.

# Threads racing on shared state: the shared framework (type information built on first use, the
# live-object registry, the GUI-thread executor, the trace, the asynchronous executor), the proxy, called
# from host threads while the GUI thread runs (the events notifier's subscriptions and the object
# controllers' listeners against the GUI thread's events and deletions among them), hook chains,
# concurrent calls into one wrapper exposer.
set(RK_TSAN_TESTS
    common_test_*
    proxy_test_*
    platform_test_hooks
    wrappers_test_frame_dispatch
)

# Memory and undefined-behaviour faults: the shared framework and the proxy, which take pointers and
# values from the host (the event listeners are deleted while their objects and the host's calls come and
# go); BSTRs, value conversions, date text, SAFEARRAY bounds and layout, and the environment; the wrapper frame, and the wrapper members' bodies,
# which take pointers, indexes and object arguments from the host; the sweep of every member with a hostile
# host's arguments (fewer argument sets there), and the checks that refuse them.
set(RK_ASAN_TESTS
    common_test_*
    proxy_test_*
    platform_test_bstr
    platform_test_safearray
    platform_test_vardate
    platform_test_variant_change_type
    platform_test_environment
    wrappers_test_frame_factory
    wrappers_test_frame_manager
    wrappers_test_frame_sweep
    wrappers_test_member_associative
    wrappers_test_member_conventions
    wrappers_test_member_datetime
    wrappers_test_member_events
    wrappers_test_member_fileindex
    wrappers_test_member_geometry
    wrappers_test_member_metavariant
    wrappers_test_member_metavariant_edges
    wrappers_test_member_preconditions
    wrappers_test_member_sequences
    wrappers_test_member_text
)

set(RK_SANITIZE "" CACHE STRING "Build everything with a sanitizer: thread, or address (address+undefined)")
set_property(CACHE RK_SANITIZE PROPERTY STRINGS "" thread address)
# Both trees compile the generated wrapper classes again, which dominates their cost: -O0 compiles them
# fastest (with UndefinedBehaviorSanitizer, twice as fast as -O1) and the listed programs are short
# either way. Line tables are all a report needs.
# Undefined behaviour stops the program like a memory fault does, instead of printing and going on.
if(RK_SANITIZE STREQUAL "thread")
  set(rk_sanitize_flags -fsanitize=thread -O0 -g1)
elseif(RK_SANITIZE STREQUAL "address")
  # The vptr check needs the type information of every class it casts through, and Qt does not export it
  # for its private classes (QThreadPrivate and the like), which the core wrapper bodies reach.
  set(rk_sanitize_flags -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -O0 -g1)
elseif(NOT RK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "RK_SANITIZE must be thread or address, not '${RK_SANITIZE}'")
endif()
if(rk_sanitize_flags)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(FATAL_ERROR "RK_SANITIZE is for the x86-64 tree only")
  endif()
  add_compile_options(${rk_sanitize_flags})
  add_link_options(${rk_sanitize_flags})
endif()

# Qt and GLib are not instrumented: tsan.supp names only reports from inside them. Leak checking runs by
# default with AddressSanitizer; lsan_qt_leaks.cpp names the leaks Qt makes by itself.
set(rk_sanitizer_dir ${CMAKE_CURRENT_LIST_DIR})
set(rk_tsan_env "TSAN_OPTIONS=set:halt_on_error=1:second_deadlock_stack=1:suppressions=${rk_sanitizer_dir}/tsan.supp")
set(rk_asan_env "ASAN_OPTIONS=set:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
                "UBSAN_OPTIONS=set:halt_on_error=1:print_stacktrace=1")

# Every program declared in dir and below it.
function(rk_programs_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(programs "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND programs ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    rk_programs_below(${subdirectory} below)
    list(APPEND programs ${below})
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# The list named list_name with each '*' name replaced by the targets it matches.
function(rk_expand_sanitizer_list list_name)
  rk_programs_below(${CMAKE_SOURCE_DIR} declared)
  set(expanded "")
  foreach(entry ${${list_name}})
    if(entry MATCHES "\\*")
      string(REPLACE "*" ".*" pattern "${entry}")
      set(matches ${declared})
      list(FILTER matches INCLUDE REGEX "^${pattern}$")
      if(NOT matches AND rk_sanitize_flags)
        message(FATAL_ERROR "tests/sanitizers.cmake lists ${entry}, which matches no program")
      endif()
      list(APPEND expanded ${matches})
    else()
      list(APPEND expanded ${entry})
    endif()
  endforeach()
  set(${list_name} ${expanded} PARENT_SCOPE)
endfunction()

# Called once every directory has declared its tests. gtest_discover_tests finds a program's tests only
# when ctest runs, and then names them in the variable <target>_TESTS; a script queued after the program's
# own discovery script labels them from there.
function(rk_label_sanitizer_tests)
  rk_expand_sanitizer_list(RK_TSAN_TESTS)
  rk_expand_sanitizer_list(RK_ASAN_TESTS)
  if(rk_sanitize_flags)
    add_custom_target(rk_sanitized_tests)
  endif()
  if(RK_SANITIZE STREQUAL "address")
    # Leaks that Qt makes by itself, left out of the leak check (see the source).
    add_library(rk_lsan_qt_leaks OBJECT ${rk_sanitizer_dir}/lsan_qt_leaks.cpp)
  endif()
  if(RK_SANITIZE STREQUAL "thread")
    # Shows ThreadSanitizer how Qt hands events between threads (see the source).
    add_library(rk_tsan_qt_handoff OBJECT ${rk_sanitizer_dir}/tsan_qt_handoff.cpp)
    target_link_libraries(rk_tsan_qt_handoff PUBLIC Qt5::Core ${CMAKE_DL_LIBS})
    # The replacements must reach the shared libraries' calls, which look them up dynamically.
    foreach(symbol _ZN16QCoreApplication9postEventEP7QObjectP6QEventi
                   _ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE
                   _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv
                   _ZN7QObject11deleteLaterEv)
      target_link_options(rk_tsan_qt_handoff INTERFACE LINKER:--export-dynamic-symbol=${symbol})
    endforeach()
  endif()
  set(kinds tsan asan)
  if(RK_SANITIZE STREQUAL "thread")
    set(built_kind tsan)
  elseif(RK_SANITIZE STREQUAL "address")
    set(built_kind asan)
  endif()
  set(targets ${RK_TSAN_TESTS} ${RK_ASAN_TESTS})
  list(REMOVE_DUPLICATES targets)
  foreach(target ${targets})
    if(NOT TARGET ${target})
      if(rk_sanitize_flags)  # the sanitizer trees build everything a list can name
        message(FATAL_ERROR "tests/sanitizers.cmake lists ${target}, which no directory declares")
      endif()
      continue()  # a program this word size does not build
    endif()
    set(labels "")
    set(environment "")
    foreach(kind ${kinds})
      string(TOUPPER ${kind} list_name)
      if(target IN_LIST RK_${list_name}_TESTS)
        list(APPEND labels ${kind})
        list(APPEND environment ${rk_${kind}_env})
        if(kind STREQUAL built_kind)
          add_dependencies(rk_sanitized_tests ${target})
          get_target_property(helpers ${target} RK_SANITIZED_HELPERS)
          if(NOT helpers)
            set(helpers "")
          endif()
          if(kind STREQUAL "tsan")
            set(aids rk_tsan_qt_handoff)
          else()
            set(aids rk_lsan_qt_leaks)
          endif()
          foreach(program ${target} ${helpers})
            target_link_libraries(${program} PRIVATE ${aids})
          endforeach()
        endif()
      endif()
    endforeach()
    set(script ${CMAKE_BINARY_DIR}/sanitizer_labels/${target}.cmake)
    file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES LABELS "@labels@" ENVIRONMENT_MODIFICATION "@environment@")
endif()
]=])
    get_target_property(declared_in ${target} SOURCE_DIR)
    set_property(DIRECTORY ${declared_in} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endforeach()
endfunction()
