#!/usr/bin/env bash
# Builds, then takes the README's screenshots of the real program on a virtual display: docs/*.png.
set -euo pipefail
source "$(dirname "$0")/common.sh"

set_up_headless
/usr/bin/python3 "$ROOT/scripts/screenshots.py" "$BUILD/x64/corvella.exe" "$BUILD/x64/tests/e2e_probe.exe" "$ROOT/docs"
