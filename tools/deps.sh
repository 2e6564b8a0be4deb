#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian 12, when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config python3 libgtest-dev libbenchmark-dev qt6-base-dev libgl-dev
          libasound2-dev libfontconfig-dev fonts-ipafont-gothic fonts-konatu fonts-vlgothic
          xvfb xauth xdotool xclip x11-utils x11-apps openbox imagemagick
          clang libclang-rt-14-dev
          libx11-dev libxcb1-dev libxfixes-dev libxdamage-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
