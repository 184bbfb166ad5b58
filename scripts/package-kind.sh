#!/usr/bin/env bash
# Packs one kind of Corvella for users: the installer and the portable zip, from a build tree
# that holds corvella.exe and quenlo.chm. Used by package.sh and by the installer test.
#
#   scripts/package-kind.sh x64|x86 BUILD_DIR OUT_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -eq 3 ] || { echo "usage: $0 x64|x86 BUILD_DIR OUT_DIR" >&2; exit 2; }
kind=$1 build=$2 out=$3
case "$kind" in
  x64) triplet=x86_64-w64-mingw32 format=pei-x86-64 ;;
  x86) triplet=i686-w64-mingw32 format=pei-i386 ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac

# The version resource is the one source of the release's version.
full=$(sed -n 's/^#define CORVELLA_VERSION_TEXT *"\([0-9.]*\)"/\1/p' "$ROOT/res/version.rc")
[ -n "$full" ] || { echo "no CORVELLA_VERSION_TEXT in res/version.rc" >&2; exit 1; }
version=${full%.0}
version=${version%.0}

if ! "$triplet-objdump" -f "$build/corvella.exe" | grep -q "file format $format"; then
  echo "$build/corvella.exe is not a $kind program" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.stage-$kind.XXXXXX")
trap 'rm -rf "$stage"' EXIT
# Users get the program without its symbols, which only serve backtraces in the tests. Not
# --strip-all: 7-Zip's reader of programs cannot open an i686 one stripped of every symbol.
"$triplet-strip" --strip-unneeded -o "$stage/corvella.exe" "$build/corvella.exe"
cp "$build/quenlo.chm" "$stage/"
sed -e "s/@VERSION@/$version/" -e "s/@KIND@/$kind/" -e 's/$/\r/' "$ROOT/release/readme.txt" > "$stage/readme.txt"

setup="$out/Corvella-$version-$kind-setup.exe"
zip="$out/Corvella-$version-$kind.zip"
rm -f "$setup" "$zip"
makensis -V2 -DKIND="$kind" -DVERSION="$version" -DVERSION_FULL="$full" -DFILES="$stage" \
         -DOUTFILE="$setup" "$ROOT/release/corvella.nsi"
(cd "$stage" && zip -q -X "$zip" corvella.exe quenlo.chm readme.txt)
ls -l "$setup" "$zip"
