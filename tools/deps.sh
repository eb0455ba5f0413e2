#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only those missing.
# Sourced by ./play and ./check.
VEXA_PACKAGES=(
  cmake g++ make pkg-config ninja-build
  libbullet-dev libsdl2-dev libepoxy-dev libfreetype-dev fonts-dejavu-core
  libopenal-dev libsqlite3-dev nlohmann-json3-dev libpng-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri clang libclang-rt-14-dev
  desktop-file-utils appstream groff-base dpkg-dev file
)

vexa_install_deps() {
  local missing=()
  local p
  for p in "${VEXA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "vexa: installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "vexa: need root or sudo to install: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# vexa_build DIR [cmake options...]: configures DIR when it has no cache yet or when options
# are given (a cache keeps what earlier runs set, so each option passed is applied on top),
# then builds it.
vexa_build() {
  local dir="$1"; shift
  local gen=()
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    command -v ninja >/dev/null && gen=(-G Ninja)
    cmake -S "$VEXA_ROOT" -B "$dir" "${gen[@]}" "$@" || return 1
  elif [ $# -gt 0 ]; then
    cmake -S "$VEXA_ROOT" -B "$dir" "$@" || return 1
  fi
  cmake --build "$dir" -j "${VEXA_JOBS:-$(nproc)}" ${VEXA_TARGET:+--target "$VEXA_TARGET"}
}
