# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the -posix
# compilers, whose C++ library has std::thread and std::mutex).
# QR_WINDOWS_PREFIX names the folder with the Windows libraries built for it
# (scripts/build-windows.sh builds them); packages and libraries are looked
# for there and in the compiler's own folder, never among the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QR_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QR_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QR_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# The prefix reaches the compiler checks that CMake runs in projects of their own.
if(NOT QR_WINDOWS_PREFIX AND DEFINED ENV{QR_WINDOWS_PREFIX})
  set(QR_WINDOWS_PREFIX "$ENV{QR_WINDOWS_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QR_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${QR_MINGW_TRIPLET} ${QR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained program: the compiler's own runtime goes into it, so
# that it needs no DLL beside it other than the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
