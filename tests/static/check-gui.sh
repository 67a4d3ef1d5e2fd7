#!/usr/bin/env bash
# check-gui.sh OBJDUMP EXE: the executable is a Windows GUI program (no console).
set -euo pipefail
subsystem=$("$1" -p "$2" | sed -n 's/^Subsystem[[:space:]]*//p')
case $subsystem in
  *"(Windows GUI)"*) echo "subsystem $subsystem" ;;
  *) echo "subsystem $subsystem, want Windows GUI"; exit 1 ;;
esac
