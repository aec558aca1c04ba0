# The test sources that also run under a sanitizer, as paths under tests/. A '*' matches any run of
# characters, '/' included, so that an area's new tests join by themselves. A source may be in both
# lists. A sanitizer tree declares only the test programs of the listed sources, each built from the
# listed sources of its folder alone, and stops at configuration on an entry that names no source.
#
# tools/test.sh configures one tree with -DRK_SANITIZE=thread (ThreadSanitizer) and one with
# -DRK_SANITIZE=address (AddressSanitizer with UndefinedBehaviorSanitizer), builds only the target
# rk_sanitized_tests there and runs its ctest. The tests carry the label tsan or asan and the sanitizer
# options (suppressions, stop at the first report), so `ctest` in a sanitizer tree runs them by hand.

# Threads racing on shared state: the shared framework (type information built on first use, the
# live-object registry, the GUI-thread executor, the trace, the asynchronous executor), the proxy, called
# from host threads while the GUI thread runs (the events notifier's subscriptions and the object
# controllers' listeners against the GUI thread's events and deletions among them), hook chains,
# concurrent calls into one wrapper exposer, the wrapper library's unload against the host's last release.
set(RK_TSAN_TESTS
    common/*test_*.cpp
    services/*test_*.cpp
    host/*test_*.cpp
    proxy/*test_*.cpp
    platform/user/test_hooks.cpp
    wrappers/frame/test_frame_dispatch.cpp
    wrappers/frame/test_library_unload.cpp
)

# Memory and undefined-behaviour faults: the shared framework and the proxy, which take pointers and
# values from the host (the event listeners are deleted while their objects and the host's calls come and
# go); BSTRs, VARIANTs, decimals, value conversions, date text, SAFEARRAY bounds and layout, and the
# environment; the wrapper
# frame, and the wrapper members' bodies, which take pointers, indexes and object arguments from the host;
# the sweep of every member with a hostile host's arguments (fewer argument sets there), and the checks
# that refuse them.
set(RK_ASAN_TESTS
    common/*test_*.cpp
    services/*test_*.cpp
    host/*test_*.cpp
    proxy/*test_*.cpp
    platform/variant/test_*.cpp
    platform/kernel/test_environment.cpp
    wrappers/frame/test_frame_factory.cpp
    wrappers/frame/test_frame_hostile.cpp
    wrappers/frame/test_frame_manager.cpp
    wrappers/frame/test_frame_sweep.cpp
    wrappers/members/test_member_associative.cpp
    wrappers/members/test_member_conventions.cpp
    wrappers/members/test_member_datetime.cpp
    wrappers/members/test_member_events.cpp
    wrappers/members/test_member_fileindex.cpp
    wrappers/members/test_member_geometry.cpp
    wrappers/members/test_member_metavariant.cpp
    wrappers/members/test_member_metavariant_edges.cpp
    wrappers/members/test_member_preconditions.cpp
    wrappers/members/test_member_sequences.cpp
    wrappers/members/test_member_text.cpp
)

set(RK_SANITIZE "" CACHE STRING "Build everything with a sanitizer: thread, or address (address+undefined)")
set_property(CACHE RK_SANITIZE PROPERTY STRINGS "" thread address)
set(rk_tests_dir ${CMAKE_SOURCE_DIR}/tests)
# Both trees compile the generated wrapper classes again, which dominates their cost: -O0 compiles them
# fastest (with UndefinedBehaviorSanitizer, twice as fast as -O1) and the listed programs are short
# either way. Line tables are all a report needs.
# Undefined behaviour stops the program like a memory fault does, instead of printing and going on.
if(RK_SANITIZE STREQUAL "thread")
  set(rk_sanitize_flags -fsanitize=thread -O0 -g1)
  set(rk_sanitizer_label tsan)
  set(rk_sanitizer_list ${RK_TSAN_TESTS})
  set(rk_sanitizer_env
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${rk_tests_dir}/tsan.supp")
elseif(RK_SANITIZE STREQUAL "address")
  # The vptr check needs the type information of every class it casts through, and Qt does not export it
  # for its private classes (QThreadPrivate and the like), which the core wrapper bodies reach.
  set(rk_sanitize_flags -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -O0 -g1)
  set(rk_sanitizer_label asan)
  set(rk_sanitizer_list ${RK_ASAN_TESTS})
  set(rk_sanitizer_env "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
                       "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
elseif(NOT RK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "RK_SANITIZE must be thread or address, not '${RK_SANITIZE}'")
endif()
if(rk_sanitize_flags)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(FATAL_ERROR "RK_SANITIZE is for the x86-64 tree only")
  endif()
  add_compile_options(${rk_sanitize_flags})
  add_link_options(${rk_sanitize_flags})
  add_custom_target(rk_sanitized_tests)
endif()

# What every test program links, and the programs they start: in a sanitizer tree, its aids. Qt and GLib
# are not instrumented: tsan.supp names only reports from inside them. Leak checking runs by default with
# AddressSanitizer; lsan_qt_leaks.cpp names the leaks Qt makes by itself.
add_library(rk_sanitizer_aids INTERFACE)
if(RK_SANITIZE STREQUAL "thread")
  # Shows ThreadSanitizer how Qt hands events between threads (see the source).
  add_library(rk_tsan_qt_handoff OBJECT ${rk_tests_dir}/tsan_qt_handoff.cpp)
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core)
  target_link_libraries(rk_tsan_qt_handoff PUBLIC Qt5::Core ${CMAKE_DL_LIBS})
  target_link_libraries(rk_sanitizer_aids INTERFACE $<TARGET_OBJECTS:rk_tsan_qt_handoff> Qt5::Core
                        ${CMAKE_DL_LIBS})
  # The replacements must reach the shared libraries' calls, which look them up dynamically.
  foreach(symbol _ZN16QCoreApplication9postEventEP7QObjectP6QEventi
                 _ZN9QInternal16registerCallbackENS_8CallbackEPFbPPvE
                 _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv
                 _ZN7QObject11deleteLaterEv)
    target_link_options(rk_sanitizer_aids INTERFACE LINKER:--export-dynamic-symbol=${symbol})
  endforeach()
elseif(RK_SANITIZE STREQUAL "address")
  add_library(rk_lsan_qt_leaks OBJECT ${rk_tests_dir}/lsan_qt_leaks.cpp)
  target_link_libraries(rk_sanitizer_aids INTERFACE $<TARGET_OBJECTS:rk_lsan_qt_leaks>)
endif()

# rk_sanitized_sources(<sources variable>): in a sanitizer tree, keeps only the sources its list names.
function(rk_sanitized_sources sources_var)
  if(NOT rk_sanitize_flags)
    return()
  endif()
  set(kept "")
  foreach(source ${${sources_var}})
    file(RELATIVE_PATH path ${rk_tests_dir} ${source})
    foreach(entry ${rk_sanitizer_list})
      string(REPLACE "." "\\." pattern "${entry}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      if(path MATCHES "^${pattern}$")
        list(APPEND kept ${source})
        set_property(GLOBAL APPEND PROPERTY rk_sanitizer_entries_used "${entry}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()

# Called once every directory has declared its tests: an entry of the tree's list that named no source
# is a mistake in the list.
function(rk_check_sanitizer_list)
  get_property(used GLOBAL PROPERTY rk_sanitizer_entries_used)
  foreach(entry ${rk_sanitizer_list})
    if(NOT entry IN_LIST used)
      message(FATAL_ERROR "cmake/sanitizers.cmake lists ${entry}, which names no test source")
    endif()
  endforeach()
endfunction()
