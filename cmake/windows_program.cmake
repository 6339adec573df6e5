# quietreaper.exe: on Windows the windows are linked into the program.
#
# An ELF window library leaves the core's symbols open and the loader binds
# them to the program that loads it; a DLL cannot: every core symbol would
# have to be exported from the exe and linked through its import library,
# with a second copy of the static C++ runtime and toolkit state on each side
# of the boundary. One static exe has none of that, needs no DLL beside it,
# and a command-line run still starts no toolkit: the system maps the exe's
# pages as they are touched, and the windowed run's entry is reached only
# through the program's own export table, as the window library's would be.
set(QR_WINDOWS_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../src/resources/windows)

# The program icon, drawn from our own artwork in the sizes Windows asks for.
find_program(QR_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QR_IMAGEMAGICK_CONVERT convert REQUIRED)
set(QR_ICON_SVG ${CMAKE_SOURCE_DIR}/src/resources/art/quietreaper.svg)
set(QR_ICON ${CMAKE_BINARY_DIR}/resources/quietreaper.ico)
set(QR_ICON_PNGS)
foreach(size 16 20 24 32 40 48 64 256)
  set(png ${CMAKE_BINARY_DIR}/resources/quietreaper-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${QR_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QR_ICON_SVG}
    DEPENDS ${QR_ICON_SVG} VERBATIM)
  list(APPEND QR_ICON_PNGS ${png})
endforeach()
add_custom_command(OUTPUT ${QR_ICON}
  COMMAND ${QR_IMAGEMAGICK_CONVERT} ${QR_ICON_PNGS} ${QR_ICON}
  DEPENDS ${QR_ICON_PNGS} VERBATIM)

# Icon, manifest and the version resource that the program's version
# reader shows for its own file.
set(QR_RESOURCE_MANIFEST ${CMAKE_BINARY_DIR}/resources/quietreaper.manifest)
configure_file(${QR_WINDOWS_RESOURCES}/quietreaper.manifest.in ${QR_RESOURCE_MANIFEST} @ONLY)
configure_file(${QR_WINDOWS_RESOURCES}/quietreaper.rc.in ${CMAKE_BINARY_DIR}/resources/quietreaper.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/resources/quietreaper.rc PROPERTIES
  OBJECT_DEPENDS "${QR_ICON};${QR_RESOURCE_MANIFEST}")
# The manifest alone, for the test programs (QR_WINDOWS_MANIFEST_RC).
set(QR_WINDOWS_MANIFEST_RC ${CMAKE_BINARY_DIR}/resources/manifest_only.rc)
configure_file(${QR_WINDOWS_RESOURCES}/manifest_only.rc.in ${QR_WINDOWS_MANIFEST_RC} @ONLY)
set_source_files_properties(${QR_WINDOWS_MANIFEST_RC} PROPERTIES OBJECT_DEPENDS ${QR_RESOURCE_MANIFEST})

enable_language(RC)
add_executable(quietreaper src/main.cpp src/windowed_run/windowed_run_entry.cpp
  src/details/web_surface_engine.cpp ${CMAKE_BINARY_DIR}/resources/quietreaper.rc)
target_compile_definitions(quietreaper PRIVATE "QR_WINDOWED_RUN_EXPORT=__declspec(dllexport)"
  "QR_WEB_SURFACE_EXPORT=__declspec(dllexport)")
target_include_directories(quietreaper PRIVATE ${CMAKE_BINARY_DIR}/resources)
target_link_libraries(quietreaper PRIVATE qr_ui)


# quietreaper.com: the same command line as a console program, for cmd and
# PowerShell, which wait for it, show its output in order and read its exit
# status (they do neither for a windowed program). Typed as "quietreaper",
# the shell finds the .com before the .exe; a start of the main window is
# handed to quietreaper.exe beside it. It holds the core, not the windows.
add_executable(quietreaper_console src/console_main.cpp ${CMAKE_BINARY_DIR}/resources/quietreaper.rc)
set_target_properties(quietreaper_console PROPERTIES OUTPUT_NAME quietreaper SUFFIX .com)
target_include_directories(quietreaper_console PRIVATE ${CMAKE_BINARY_DIR}/resources)
target_compile_definitions(quietreaper_console PRIVATE QR_CONSOLE_PROGRAM)
target_link_options(quietreaper_console PRIVATE -mconsole)
target_link_libraries(quietreaper_console PRIVATE qr_core)
add_dependencies(quietreaper quietreaper_console)
