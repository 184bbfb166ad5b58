#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine (run as root or with sudo).
# Safe to run again: it only adds what is missing.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

PACKAGES=(
  cmake ninja-build g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  libz-mingw-w64-dev googletest wine wine64 xvfb xauth x11-utils imagemagick xdotool
  fp-utils libchm-bin lame dpkg-dev fonts-wine nsis zip unzip p7zip-full
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good libasound2-plugins
  python3-mutagen kid3-cli
  # The 32-bit program under Wine's 32-bit support, which plays MP3 through 32-bit GStreamer.
  wine32:i386 gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  # Without the X Input extension Wine's X11 driver refuses to confine the pointer (ClipCursor).
  libxi6:i386
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# id3lib is built from Debian's source package, so apt needs a deb-src twin of the machine's own entry.
src_list=/etc/apt/sources.list.d/debian-src.sources
need_update=0
if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  need_update=1
elif [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  need_update=1
fi

# The 32-bit program runs under Wine's 32-bit support, which comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
