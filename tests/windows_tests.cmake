# The Windows test programs. They are cross-built with the program and run
# under wine by scripts/test-windows.sh, each program once; CTest does not
# run them.

# The one list of the core tests that stay on Linux, and why. Files named
# *_linux_test.cpp hold the Linux-only cases of a behaviour whose other
# cases run on both systems (key file, /proc attributes, X windows, TZ rules,
# a folder root may not write to); they are left out by their name.
set(QR_LINUX_ONLY_core
  # runs of the program that end on SIGTERM or SIGINT, write into pipes
  # closed under SIGPIPE, read the owner from the password database, or are
  # traced by the dynamic loader
  app_command_line_test.cpp
  app_headless_scan_test.cpp
  app_kill_by_name_test.cpp
  app_window_library_test.cpp
  # 1100 helper processes: under wine each is a Windows process of its own
  # with megabytes of memory
  engine_snapshot_scale_test.cpp
)
file(GLOB linux_only_core RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/core ${CMAKE_CURRENT_SOURCE_DIR}/core/*_linux_test.cpp)
list(APPEND QR_LINUX_ONLY_core ${linux_only_core})

# The Windows platform layer against the real system.
qr_add_test_binary(windows "qr_core;GTest::gtest_main" ${QR_CHILD_PROCESS_SOURCES})
qr_add_test_binary(core "qr_core;GTest::gtest_main;ws2_32" ${QR_SHARED_TEST_SOURCES} ${QR_CHILD_PROCESS_SOURCES})
add_dependencies(core_tests quietreaper)
foreach(program windows_tests core_tests)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The program's manifest: the tests see the system version the program sees.
  target_sources(${program} PRIVATE ${QR_WINDOWS_MANIFEST_RC})
endforeach()
