# Shared by run.sh, test.sh, package.sh and check_format.sh: install what is missing, then configure
# and build.
set -euo pipefail

TOPBAND_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Qt TextToSpeech's CMake files need Qt6QmlIntegration, which only qt6-declarative-dev brings.
TOPBAND_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-speech-dev qt6-declarative-dev
  qt6-speech-speechd-plugin speech-dispatcher espeak-ng xvfb xauth fonts-dejavu-core clang-format direwolf
  pulseaudio pulseaudio-utils dbus at-spi2-core python3-pyatspi xdotool desktop-file-utils
  hamradio-files libhamlib-utils)

install_missing_packages() {
  local missing=()
  for package in "${TOPBAND_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# build FOLDER [cmake options...]; optimised, with line tables for backtraces but no full debug
# information, which would cost a third of the compile time.
build() {
  local folder=$1
  shift
  cmake -S "$TOPBAND_SOURCE" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@"
  cmake --build "$folder" --parallel
}
