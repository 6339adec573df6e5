#!/usr/bin/env bash
# The recipe of the static Windows libraries the program links: SQLite,
# expat, libpng, GoogleTest and the toolkit's Windows port, cross-built with
# MinGW-w64 from Debian's source packages.
#
#   windows-libraries.sh SOURCES WORK STAGE PREFIX JOBS TOOLCHAIN
#
# SOURCES holds the downloaded source packages (.dsc and their tarballs),
# WORK is scratch space, and the libraries are installed for PREFIX under
# STAGE (STAGE/PREFIX/...), to be moved to PREFIX by the caller once all of
# them are built. scripts/build-windows.sh keys its cache on this file: any
# change here builds the libraries anew.
set -euo pipefail

sources=$1 work=$2 stage=$3 prefix=$4 jobs=$5 toolchain=$6
host=x86_64-w64-mingw32
staged=$stage$prefix
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
export WINDRES=$host-windres RC=$host-windres
# pkg-config sees only the libraries built here, never the host's.
export PKG_CONFIG_LIBDIR=$staged/lib/pkgconfig
unset PKG_CONFIG_PATH

log() { printf '== %s\n' "$*"; }

# Runs a step with its output in WORK/build.log, shown when the step fails.
quiet() {
  "$@" >>"$work/build.log" 2>&1 || {
    echo "Failed: $*" >&2
    tail -n 40 "$work/build.log" >&2
    return 1
  }
}

# Unpacks one source package with Debian's patches (its security fixes among
# them) and prints the folder it made.
unpack() {
  local dsc
  dsc=$(ls "$sources"/"$1"_*.dsc | head -n 1)
  rm -rf "${work:?}/$1"
  quiet dpkg-source --no-check -x "$dsc" "$work/$1"
  printf '%s\n' "$work/$1"
}

cmake_build() { # source folder, build folder, extra arguments
  local src=$1 build=$2
  shift 2
  quiet cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  quiet cmake --build "$build" -j "$jobs"
  DESTDIR=$stage quiet cmake --install "$build"
}

build_sqlite() {
  log "SQLite"
  local src
  src=$(unpack sqlite3)
  # The release tarball has no amalgamation: the host's tools (tclsh) make it.
  mkdir -p "$src/bld"
  (cd "$src/bld" && quiet env -u CC -u CXX -u AR -u RANLIB ../configure &&
    quiet env -u CC -u CXX -u AR -u RANLIB make -j "$jobs" sqlite3.c)
  mkdir -p "$staged/lib/pkgconfig" "$staged/include"
  quiet "$CC" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA=1 -c "$src/bld/sqlite3.c" -o "$src/bld/sqlite3.o"
  quiet "$AR" rcs "$staged/lib/libsqlite3.a" "$src/bld/sqlite3.o"
  cp "$src/bld/sqlite3.h" "$src/bld/sqlite3ext.h" "$staged/include/"
  local version
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$src/bld/sqlite3.h")
  cat >"$staged/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
}

build_expat() {
  log "expat"
  local src
  src=$(unpack expat)
  [ -f "$src/CMakeLists.txt" ] || src=$src/expat
  # Debian's fixes test "XML_DTD == 1", as the autotools header defines it;
  # the CMake header defines it empty.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat_config.h.cmake"
  cmake_build "$src" "$work/expat-build" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
}

build_libpng() {
  log "libpng"
  local src
  src=$(unpack libpng1.6)
  (cd "$src" && quiet ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static &&
    quiet make -j "$jobs" && quiet make install DESTDIR="$stage")
}

build_googletest() {
  log "GoogleTest"
  cmake_build /usr/src/googletest "$work/googletest-build" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

build_wxwidgets() {
  log "wxWidgets (Windows port)"
  local src
  src=$(unpack wxwidgets3.2)
  mkdir -p "$src/msw-build"
  # png, zlib and expat are the ones built or packaged for Windows; the parts
  # the program does not use are left out.
  (cd "$src/msw-build" &&
    CPPFLAGS="-I$staged/include" LDFLAGS="-L$staged/lib" quiet ../configure --host=$host --prefix="$prefix" \
      --with-msw --disable-shared --enable-unicode \
      --with-libpng=sys --with-zlib=sys --with-expat=sys --without-libjpeg --without-libtiff \
      --with-regex=builtin --with-nanosvg --without-liblzma --without-opengl \
      --with-winhttp --without-libcurl --disable-stc --disable-richtext --disable-mediactrl \
      --enable-webview --enable-webviewie --disable-webviewedge &&
    quiet make -j "$jobs" && quiet make install DESTDIR="$stage")
}

mkdir -p "$work" "$staged"
build_sqlite
build_expat
build_libpng
build_googletest
build_wxwidgets

# The staging folder's name must not stay in the installed scripts and
# package files (wx-config, *.pc, *.la, CMake files): they name PREFIX.
grep -rlIF "$stage" "$staged" | while IFS= read -r f; do
  sed -i "s|$stage||g" "$f"
done
log "libraries built for $prefix"
