#!/usr/bin/env bash
# Installs what is missing, builds Topband for installation under /usr in build-package/
# (optimised, without the tests) and makes the Debian package there: build-package/topband_*.deb.
# Install it with: sudo apt-get install ./build-package/topband_*.deb
source "$(dirname "$0")/common.sh"
TOPBAND_PACKAGES+=(dpkg-dev)  # dpkg-shlibdeps works out the libraries the package depends on
install_missing_packages
folder=$TOPBAND_SOURCE/build-package
build "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTOPBAND_WINDOWS=ON -DTOPBAND_TESTS=OFF \
  -DTOPBAND_BENCH=OFF -DTOPBAND_SANITIZE=OFF
rm -f "$folder"/topband_*.deb
(cd "$folder" && cpack -G DEB)
echo "Made $(ls "$folder"/topband_*.deb)"
