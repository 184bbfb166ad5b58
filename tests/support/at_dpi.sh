#!/usr/bin/env bash
# Runs a test program with Wine's display at another scale: at_dpi.sh <dpi> <program> [arguments].
# Wine reads the scale from the registry when a program starts; it is set back to 96 dpi (100 %)
# afterwards, whatever happens, for the tests that follow.
set -u
dpi=$1; shift
wine_run="$(dirname "$0")/../../scripts/wine-run.sh"
set_dpi() { "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
trap 'set_dpi 96' EXIT
set_dpi "$dpi"
"$wine_run" "$@"
