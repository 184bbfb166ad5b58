#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test under Wine on a virtual display.
set -euo pipefail
source "$(dirname "$0")/common.sh"

set_up_headless
mount_full_disk
ctest --test-dir "$BUILD/x64" --output-on-failure --timeout 600 "$@"
