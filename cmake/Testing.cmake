# zm_add_test(NAME [REGISTRE] SOURCES ... LIBS ...): one GoogleTest executable
# per unit, registered with ctest. Every test gets its own HOME and XDG
# directories so nothing touches the user's files. REGISTRE: it writes the
# user's part of the Windows registry (the Run key, the installer's language),
# which every test run under one wine prefix shares: such tests take turns.
find_package(GTest REQUIRED)
include(GoogleTest)

function(zm_add_test name)
  cmake_parse_arguments(ARG "REGISTRE" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(ARG_REGISTRE AND WIN32)
    list(APPEND ARG_PROPERTIES RESOURCE_LOCK registre_utilisateur)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zm_options zm_testsupport ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # The network and keyring parts are loaded from the services module.
  if(TARGET zm_services)
    add_dependencies(${name} zm_services)
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Under an emulator every process start is costly: one run per executable.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ZM_TEST_BINARY=$<TARGET_FILE:${name}>" ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "ZM_TEST_BINARY=$<TARGET_FILE:${name}>" ${ARG_PROPERTIES})
  endif()
endfunction()

# For tests whose program lists the sound devices: leaks are unwound in full,
# so that an outside library unloaded before exit can still be told apart by
# the frames of the one that loaded it (see tests/sanitizers/lsan.supp).
set(ZM_LSAN_DEROULE_COMPLET
  "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
