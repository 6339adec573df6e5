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
  app_scan_notices_test.cpp
  app_kill_by_name_test.cpp
  app_window_library_test.cpp
  # 1100 helper processes: under wine each is a Windows process of its own
  # with megabytes of memory
  engine_snapshot_scale_test.cpp
)
file(GLOB linux_only_core RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/core ${CMAKE_CURRENT_SOURCE_DIR}/core/*_linux_test.cpp)
list(APPEND QR_LINUX_ONLY_core ${linux_only_core})

# The Windows platform layer against the real system.
qr_add_test_binary(windows "qr_core;GTest::gtest_main;psapi" ${QR_CHILD_PROCESS_SOURCES})
qr_add_test_binary(core "qr_core;GTest::gtest_main;ws2_32;psapi" ${QR_SHARED_TEST_SOURCES} ${QR_CHILD_PROCESS_SOURCES})
add_dependencies(core_tests quietreaper)
# The headless scan is ended from outside as Windows ends it.
add_dependencies(windows_tests quietreaper)
foreach(program windows_tests core_tests)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The program's manifest: the tests see the system version the program sees.
  target_sources(${program} PRIVATE ${QR_WINDOWS_MANIFEST_RC})
endforeach()

# The window tests that stay on Linux, and why.
set(QR_LINUX_ONLY_ui
  # an installed Linux program's package version and a shared object it loads
  details_pages_test.cpp
  # a private D-Bus daemon and systemd's service manager
  frame_details_test.cpp
  # runs of the program under a shell without DISPLAY, ended by SIGTERM
  frame_startup_test.cpp
  # a key file whose folder is a regular file
  frame_settings_write_test.cpp
  # the GTK file chooser's filters and the GTK message dialog answered directly
  scankill_setup_dlg_test.cpp
  update_dialog_test.cpp
  # GTK's menus, and web views that wine draws only with its Gecko package
  simple_browser_notification_test.cpp
  markup_sanitizer_engine_test.cpp
  # a process tree started by fork and a stop by SIGSTOP; their Windows
  # forms are still to be written
  view_find_act_test.cpp
  # sideways wheel clicks sent through the X server's test extension
  view_header_scroll_test.cpp
)
# As for the core tests, *_linux_test.cpp holds the Linux-only cases of a
# behaviour whose other cases run on both systems (a file name of bytes
# that are no UTF-8 text).
file(GLOB linux_only_ui RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/ui ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_linux_test.cpp)
list(APPEND QR_LINUX_ONLY_ui ${linux_only_ui})

# The window tests, under wine on its own X server.
qr_add_test_binary(ui "qr_web;ws2_32;psapi" ${QR_SHARED_TEST_SOURCES} ${QR_CHILD_PROCESS_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/native/link_text_reader_msw.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/native/screen_capture_msw.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/native/helper_process_msw.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/native/list_row_click_msw.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/native/test_display_msw.cpp)
add_dependencies(ui_tests quietreaper)
set_target_properties(ui_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_sources(ui_tests PRIVATE ${QR_WINDOWS_MANIFEST_RC})
