#!/usr/bin/env bash
# Writes the screenshots of the README and the AppStream metainfo
# (docs/screenshots/race.png and split-screen.png) with the game's own
# --screenshot, under Xvfb with Mesa's software renderer when there is no
# display. Both runs use a fixed frame time and the default seed, so they draw
# the same pictures every time.
#   tools/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build}/vexa-racer"
out="$root/docs/screenshots"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# Both players hold their accelerator from the start (arrows for player 1, E for player 2).
printf 'down UpArrow\ndown E\n' >"$tmp/drive.txt"

shoot() { # FILE FRAMES ARGS...
  local file="$1" frames="$2"; shift 2
  local run=("$exe" --frames "$frames" --fixed-frame-time 0.0166667 --size 1280x720 --no-sound
             --prefs "$tmp/prefs-$file.sqlite" --script "$tmp/drive.txt" --screenshot "$out/$file" "$@")
  if [ -z "${DISPLAY:-}" ]; then
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
  else
    "${run[@]}"
  fi
  echo "$out/$file"
}
shoot race.png 400 --scene Track01 --players 1
shoot split-screen.png 380 --scene Track01 --players 2
