#!/usr/bin/env bash
# Runs a test program at another display scale: at_dpi.sh DPI PROGRAM [ARGUMENTS...].
# Wine reads the scale from the prefix's registry when a process starts, so the value is set for
# this run only and the prefix's own value put back afterwards, whatever happens to the run.
set -euo pipefail
wine_run="$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh"
key='HKCU\Control Panel\Desktop'
dpi=$1
shift

previous=$("$wine_run" reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }' || true)
restore() {
  if [ -n "$previous" ]; then
    "$wine_run" reg add "$key" /v LogPixels /t REG_DWORD /d "$((previous))" /f >/dev/null
  else
    "$wine_run" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}
trap restore EXIT
"$wine_run" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
"$wine_run" "$@"
