#!/usr/bin/env bash
# Builds both kinds and writes the release into dist/: an installer and a portable zip of each,
#   Corvella-<version>-x64-setup.exe, Corvella-<version>-x64.zip, and the same for x86.
# BUILD=<dir> packs <dir>/x64 and <dir>/i686 instead of build/x64 and build/i686.
set -euo pipefail
given_build=${BUILD:-}
source "$(dirname "$0")/common.sh"
BUILD=${given_build:-$BUILD}

as_root bash "$ROOT/scripts/setup-debian.sh"
build_all
dist="$ROOT/dist"
rm -rf "$dist"
bash "$ROOT/scripts/package-kind.sh" x64 "$BUILD/x64" "$dist"
bash "$ROOT/scripts/package-kind.sh" x86 "$BUILD/i686" "$dist"
