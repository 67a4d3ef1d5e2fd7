#!/usr/bin/env bash
# check-imports.sh OBJDUMP EXE POINTER_SIZE
# The executable is a PE of the right machine and imports exactly the six Flash
# host operations from f_in_box.dll, by their undecorated names.
set -euo pipefail
objdump=$1 exe=$2 pointer_size=$3

format=$("$objdump" -f "$exe" | sed -n 's/.*file format //p')
want_format=$([ "$pointer_size" = 4 ] && echo pei-i386 || echo pei-x86-64)
[ "$format" = "$want_format" ] || { echo "file format $format, want $want_format"; exit 1; }

imports=$("$objdump" -p "$exe" | awk '
  /DLL Name:/ { dll = tolower($3); next }
  dll == "f_in_box.dll" && NF >= 3 && $1 ~ /^[0-9a-f]+$/ { print $NF }
  /^$/ && dll == "f_in_box.dll" && seen { dll = "" }
  dll == "f_in_box.dll" { seen = 1 }' | sort -u)
want=$(printf '%s\n' FPCSetReturnValueW FPC_EnableFullScreen FPC_GetClassAtomW \
  FPC_LoadMovieW FPC_LoadOCXCodeFromMemory FPC_UnloadCode | sort)
if [ "$imports" != "$want" ]; then
  printf 'imports from f_in_box.dll:\n%s\nwant:\n%s\n' "$imports" "$want"
  exit 1
fi
echo "$format imports the six operations from f_in_box.dll"
