# The Windows test programs. They are cross-built with the program and run
# under wine by scripts/test-windows.sh, each program once; CTest does not
# run them.

# The one list of the core tests that stay on Linux, and why:
set(QR_LINUX_ONLY_core
  # the loopback HTTP server is written on POSIX sockets; Windows fetches through WinINet
  details_web_fetch_test.cpp
  update_check_test.cpp
)

# The Windows platform layer against the real system.
qr_add_test_binary(windows "qr_core;GTest::gtest_main" ${QR_CHILD_PROCESS_SOURCES})
qr_add_test_binary(core "qr_core;GTest::gtest_main" ${QR_CHILD_PROCESS_SOURCES})
add_dependencies(core_tests quietreaper)
foreach(program windows_tests core_tests)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endforeach()
