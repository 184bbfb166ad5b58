#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test under Wine on a virtual display,
# on the x86-64 build and on the i686 build (all but the benchmark and the installers' test).
set -euo pipefail
source "$(dirname "$0")/common.sh"

set_up_headless
mount_full_disk
failed=0
for build in x64 i686; do
  ctest --test-dir "$BUILD/$build" --output-on-failure --timeout 600 "$@" || failed=1
done
exit $failed
