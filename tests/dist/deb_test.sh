#!/usr/bin/env bash
# Packs the build with `cpack -G DEB` into a temporary folder and reads the
# package: its dependencies are the Debian libraries the game links against,
# it holds the installed tree under /usr only, and it has no maintainer
# scripts, so removing it touches nothing in a player's data folder.
#   deb_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
app_id="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/vexa-deb-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "deb test: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool missing (packages cmake, dpkg-dev)"
done

(cd "$build" && cpack -G DEB -B "$tmp") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$tmp"/vexa-racer_*.deb)"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libopenal1 libsqlite3-0 libbullet libepoxy0 libfreetype6 libpng16-16 libfmt libc6 \
           libstdc++6 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in ./usr/bin/vexa-racer ./usr/share/vexa-racer/build.json "./usr/share/applications/$app_id.desktop" \
         "./usr/share/metainfo/$app_id.metainfo.xml" ./usr/share/man/man6/vexa-racer.6 \
         "./usr/share/icons/hicolor/512x512/apps/$app_id.png"; do
  grep -qx "$f" "$tmp/files" || fail "the package lacks $f"
done
outside="$(grep -v '^\./$' "$tmp/files" | grep -v '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"

scripts="$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./(control|md5sums)?$' || true)"
[ -z "$scripts" ] || fail "maintainer scripts in the package: $scripts"
echo "deb test: passed ($(basename "$deb"))"
