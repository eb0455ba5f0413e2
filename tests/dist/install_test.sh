#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed game from
# another folder, with no hint of the build or source tree: a headless race,
# the preference store, the desktop entry, metainfo, icons and man page.
#   install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
app_id="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/vexa-install-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

share="$prefix/share"
for f in bin/vexa-racer share/vexa-racer/build.json "share/applications/$app_id.desktop" \
         "share/metainfo/$app_id.metainfo.xml" share/man/man6/vexa-racer.6; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
for size in 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no icon $icon"
  # Width and height: big-endian words at bytes 16 and 20 of a PNG.
  read -r -a b < <(od -An -tu1 -j16 -N8 "$icon")
  w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
  h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$icon is ${w}x${h}, expected ${size}x${size}"
done

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (package desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (package appstream)"
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate found faults"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate found faults"

# A player's session: their own home and data folder, another working folder.
mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
player=(env -u VEXA_ASSETS -u VEXA_PREFS -u VEXA_EXE HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data")
exe="$prefix/bin/vexa-racer"

"${player[@]}" "$exe" --version | grep -Eq '^vexa-racer [0-9]+\.[0-9]+\.[0-9]+ \(commit .+\)$' || fail "--version"
"${player[@]}" "$exe" race --track Track01 --json >"$tmp/race.json" 2>"$tmp/race.err" ||
  { cat "$tmp/race.err" >&2; fail "the installed race failed"; }
grep -q "\"finished\": true" "$tmp/race.json" || { cat "$tmp/race.json" >&2; fail "the race printed no standings"; }
"${player[@]}" "$exe" prefs set InstallCheck int 7
"${player[@]}" "$exe" prefs list >"$tmp/prefs.txt" || fail "prefs list failed"
grep -q InstallCheck "$tmp/prefs.txt" || fail "prefs list does not show the key it stored"
[ -f "$tmp/home/data/vexa/vexa-racer/prefs.sqlite" ] || fail "the store is not in the user data folder"

# Without its data the installed game says where it looked; it never reads the source tree.
mv "$share/vexa-racer" "$share/vexa-racer.away"
if "${player[@]}" "$exe" race --track Track01 >"$tmp/none.out" 2>&1; then fail "raced without installed assets"; fi
grep -q "share/vexa-racer" "$tmp/none.out" || { cat "$tmp/none.out" >&2; fail "no word of where it looked"; }
mv "$share/vexa-racer.away" "$share/vexa-racer"
# VEXA_ASSETS still points anywhere.
"${player[@]}" VEXA_ASSETS="$share/vexa-racer" "$exe" race --list-tracks | grep -qx Track01 || fail "VEXA_ASSETS is not used"
echo "install test: passed"
