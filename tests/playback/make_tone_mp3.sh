#!/bin/sh
# Makes the MP3 that the playback tests play: two seconds of a 441 Hz square wave, 16-bit mono
# at 44.1 kHz, encoded by lame. Usage: make_tone_mp3.sh <output.mp3>
set -eu
period=$(printf '\100\037%.0s' $(seq 50); printf '\300\340%.0s' $(seq 50))
for _ in $(seq 882); do printf '%s' "$period"; done |
  lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 - "$1"
