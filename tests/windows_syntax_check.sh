#!/usr/bin/env bash
# Compiles (syntax only) the Windows platform layer and every toolkit-free
# core file with the Windows cross compiler, so the Windows build cannot
# drift from the interface while it is built only on Linux.
set -u
src="$1"
# The folder of the generated headers (the version).
generated="$2"
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
if [ -z "$compiler" ]; then
  echo "the Windows cross compiler is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
status=0
checked=0
core_folders=$(ls -d "$src"/src/*/ | grep -v '/src/platform/$')
for file in "$src"/src/platform/windows/*.cpp "$src"/src/platform/*.cpp "$src"/src/main.cpp \
    $(grep -L -E '#include <(wx|sqlite3|curl)' $(for d in $core_folders; do ls "$d"*.cpp 2>/dev/null; done)); do
  # Skip files that reach the toolkit through their own headers.
  if "$compiler" -std=c++20 -M -MG -I"$src/src" -I"$generated" "$file" 2>/dev/null | grep -q -E '(^| )wx/'; then continue; fi
  checked=$((checked + 1))
  if ! "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$src/src" -I"$generated" "$file"; then
    echo "does not compile for Windows: ${file#$src/}" >&2
    status=1
  fi
done
echo "checked $checked files for Windows"
exit $status
