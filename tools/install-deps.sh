#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libbox2d-dev libsqlite3-dev libssl-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libx11-dev fonts-dejavu-core libstb-dev
  libgl1-mesa-dri libegl-mesa0
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev
  clang-14 clang-format-14 clang-tidy-14 libclang-rt-14-dev
  dpkg-dev file desktop-file-utils strace lintian appstream man-db
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
