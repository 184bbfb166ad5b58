#!/usr/bin/env bash
# Packs a build as users get it (scripts/package-kind.sh) and checks what they get:
# - both kinds: the installer's files and the portable zip, read with 7-Zip and unzip; the packed
#   program's version resource and manifest;
# - the installer run silently under Wine in a copy of the tests' prefix (the x86 one under Wine's
#   32-bit support): the files in Program Files (the 32-bit one's own folder for x86), the Start menu
#   shortcut, the uninstall entry in the registry view of the installer's kind, the program started
#   from the shortcut showing its main window, then the entry's quiet uninstall leaving nothing behind.
#
#   tests/release/installer_test.sh x64|x86 BUILD_DIR
# Exit code 77 (skipped): BUILD_DIR holds no build. Needs DISPLAY.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
kind=$1 build=$2
if [ ! -f "$build/corvella.exe" ]; then
  echo "No build in $build: scripts/test.sh builds both kinds."
  exit 77
fi
build=$(cd "$build" && pwd)
case "$kind" in
  x64) cpu=x64 installer_subtype="NSIS-3 Unicode 64-bit" program_files='Program Files' registry_view=64 ;;
  x86) cpu=x86 installer_subtype="NSIS-3 Unicode" program_files='Program Files (x86)' registry_view=32 ;;
esac

work=$(mktemp -d "$build/installer-test.XXXXXX")
prefix="$work/prefix"
cleanup() {
  if [ -d "$prefix" ]; then WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_equal() { # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

bash "$ROOT/scripts/package-kind.sh" "$kind" "$build" "$work/dist"
setup=$(echo "$work"/dist/Corvella-*-"$kind"-setup.exe)
version=${setup##*/Corvella-}
version=${version%-"$kind"-setup.exe}
zip="$work/dist/Corvella-$version-$kind.zip"
full_version=$version
until [[ $full_version =~ ^[0-9]+(\.[0-9]+){3}$ ]]; do full_version=$full_version.0; done

# What the installer holds: the two files and the uninstaller it writes, besides its own plug-ins.
listing=$(7z l -slt "$setup")
expect_equal "installer kind" "$installer_subtype" "$(sed -n 's/^SubType = //p' <<<"$listing")"
expect_equal "installer files" "corvella.exe quenlo.chm uninstall.exe" \
  "$(sed -n '/^----------$/,$ s/^Path = //p' <<<"$listing" | grep -v '^[$]PLUGINSDIR/' | sort | xargs)"
7z x -y -o"$work/payload" "$setup" corvella.exe quenlo.chm >/dev/null
cmp -s "$build/quenlo.chm" "$work/payload/quenlo.chm" || fail "the installer's quenlo.chm is not the build's"
expect_equal "zip files" "corvella.exe quenlo.chm readme.txt" "$(unzip -Z1 "$zip" | sort | xargs)"
unzip -q -d "$work/portable" "$zip"
cmp -s "$work/payload/corvella.exe" "$work/portable/corvella.exe" || fail "the zip's corvella.exe is not the installer's"

# What Explorer's properties show of the program, and the rights notice of its About box.
program="$work/payload/corvella.exe"
props=$(7z l -slt "$program")
prop() { sed -n "s/^$1[:=] *//p" <<<"$props" | head -1; }
expect_equal "program CPU" "$cpu" "$(prop 'CPU ')"
while read -r name value; do
  expect_equal "$name" "$value" "$(prop "$name")"
done <<EOF
ProductName Corvella
CompanyName Dunmarrow
OriginalFilename corvella.exe
ProductVersion $full_version
FileVersion $full_version
EOF
7z x -y -o"$work/resources" "$program" .rsrc/DIALOG/100 .rsrc/MANIFEST/1 >/dev/null
python3 - "$work/resources/.rsrc" "$(prop LegalCopyright)" <<'EOF' || fail "version resource or manifest"
import sys, xml.etree.ElementTree as ET
rsrc, notice = sys.argv[1], sys.argv[2]
about = open(rsrc + "/DIALOG/100", "rb").read()
assert notice and notice.encode("utf-16-le") in about, f"rights notice {notice!r} is not the About box's"
manifest = ET.parse(rsrc + "/MANIFEST/1").getroot()
levels = [e.get("level") for e in manifest.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
assert levels == ["asInvoker"], f"execution levels {levels}"
text = open(rsrc + "/MANIFEST/1", encoding="utf-8").read()
# The classic common controls, and Windows' scaling of the whole window on screens above 96 DPI.
assert "Common-Controls" not in text and "dpiAware" not in text.lower(), "manifest asks for comctl32 6 or DPI awareness"
EOF

[ -n "${DISPLAY:-}" ] || { echo "DISPLAY is not set: scripts/test.sh starts a virtual display" >&2; exit 1; }
base=${WINEPREFIX:-$ROOT/build/wineprefix}
[ -f "$base/system.reg" ] || { echo "no Wine prefix at $base: run the tests through scripts/test.sh" >&2; exit 1; }
cp -a "$base" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all
# Starts each program with the loader of its own kind.
wine_run="$ROOT/scripts/wine-run.sh"
# No menu entries on the Linux desktop for the Start menu shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
drive_c="$prefix/drive_c"
install_dir="$drive_c/$program_files/Corvella"
windows_dir="C:\\$program_files\\Corvella"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Corvella.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvella'
# The uninstaller runs from a copy in the user's Temp folder, which it leaves there.
drive_c_files() { (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -print | sort); }
drive_c_files >"$work/before"

"$wine_run" "$setup" /S || { fail "the silent install ended with exit code $?"; exit 1; }
for f in corvella.exe quenlo.chm uninstall.exe; do
  [ -f "$install_dir/$f" ] || fail "not installed: $f"
done
cmp -s "$program" "$install_dir/corvella.exe" || fail "the installed corvella.exe is not the packed one"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
grep -qaF "$windows_dir\\corvella.exe" "$shortcut" 2>/dev/null || fail "the shortcut does not lead to corvella.exe"

declare -A entry=()
while IFS= read -r line; do
  [[ $line =~ ^\ +([A-Za-z]+)\ +REG_[A-Z_]+\ +(.*)$ ]] && entry[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done < <("$wine_run" reg query "$key" /reg:$registry_view 2>/dev/null | tr -d '\r')
exe="$windows_dir\\uninstall.exe"
while IFS='|' read -r name value; do
  expect_equal "uninstall entry $name" "$value" "${entry[$name]:-}"
done <<EOF
DisplayName|Corvella
DisplayVersion|$version
Publisher|Dunmarrow
InstallLocation|$windows_dir
DisplayIcon|$windows_dir\corvella.exe,0
UninstallString|"$exe"
QuietUninstallString|"$exe" /S
EOF

# Started as a user starts it: from the Start menu.
"$wine_run" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Corvella.lnk'
window=
for _ in $(seq 80); do
  window=$(xdotool search --onlyvisible --name '^Corvella$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.25
done
if [ -z "$window" ]; then
  import -window root "$build/installer-test-failure.png" 2>/dev/null || true
  fail "no main window of the installed program within 20 s (screen: $build/installer-test-failure.png)"
else
  timeout 10 xdotool windowfocus "$window" key --clearmodifiers alt+F4 || true
  timeout 20 wineserver -w || fail "the program did not end on Alt+F4"
fi
wineserver -k 2>/dev/null || true

# Uninstalled as the list of installed programs does it, quietly.
quiet=${entry[QuietUninstallString]:-}
if [ -n "$quiet" ]; then
  command=${quiet#\"}
  read -ra arguments <<<"${command#*\" }"
  "$wine_run" "${command%%\"*}" "${arguments[@]}" || fail "the silent uninstall ended with exit code $?"
  timeout 60 wineserver -w || fail "the uninstaller did not end"
fi
[ ! -e "$install_dir" ] || fail "left behind: $(find "$install_dir" -printf '%P ')"
[ ! -e "$shortcut" ] || fail "left behind: the shortcut"
"$wine_run" reg query "$key" /reg:$registry_view >/dev/null 2>&1 && fail "left behind: the uninstall entry"
wineserver -w
diff "$work/before" <(drive_c_files) >"$work/tree.diff" || fail "files left or removed: $(cat "$work/tree.diff")"
leftover=$(grep -il corvella "$prefix"/*.reg || true)
[ -z "$leftover" ] || fail "registry still names Corvella: $leftover"

[ $failures -eq 0 ] && echo "$kind installer: installs, runs and uninstalls cleanly; zip as expected"
exit $((failures > 0))
