#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix; used by ctest for every test.
# Needs DISPLAY (scripts/test.sh starts a virtual one).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX="${WINEPREFIX:-$here/../build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Tests play sound: it goes to ALSA's null device through this configuration alone.
export ALSA_CONFIG_PATH="$here/alsa-silent.conf"

# The machine type in a program's PE header: 014c for a 32-bit one.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# With Wine's 32-bit support installed, `wine` is the 32-bit loader: it hands a 64-bit program to a
# process of its own, and its own tools (reg) see the 32-bit view of the registry. So a 32-bit program
# gets `wine`; a 64-bit one, and Wine's tools of the 64-bit prefix, get the 64-bit loader directly.
loader=/usr/lib/wine/wine64
if [ ! -x "$loader" ] || { [ -f "$1" ] && [ "$(pe_machine "$1" 2>/dev/null)" = 014c ]; }; then
  loader=wine
fi
exec "$loader" "$@"
