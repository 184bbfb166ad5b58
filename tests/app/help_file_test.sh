#!/usr/bin/env bash
# The compiled help file, read back by a reader of the format: its start page at the root, and every
# page, the contents and the index of res/help inside, byte for byte.
set -euo pipefail
chm=$1 sources=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
extract_chmLib "$chm" "$out" >/dev/null
[ -f "$out/index.html" ] || { echo "no index.html at the root of $chm"; exit 1; }
missing=0
for page in "$sources"/*.html "$sources"/*.hhc "$sources"/*.hhk "$sources"/*.css; do
  name=$(basename "$page")
  if ! cmp -s "$page" "$out/$name"; then
    echo "missing or different in the help file: $name"
    missing=1
  fi
done
grep -q 'Default topic=index.html' "$sources/quenlo.hhp" || { echo "the default topic is not index.html"; exit 1; }
exit $missing
