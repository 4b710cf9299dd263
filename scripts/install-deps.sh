#!/usr/bin/env bash
# Installs the Debian packages Taktra needs to build, run and test, only those missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6 libgl-dev
  portaudio19-dev libasound2-dev libjack-jackd2-dev libfftw3-dev nlohmann-json3-dev libsqlite3-dev libsndfile1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libfluidsynth-dev timgm6mb-soundfont
  fonts-noto-core fonts-noto-color-emoji fonts-noto-extra fonts-dejavu-core
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
