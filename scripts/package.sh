#!/usr/bin/env bash
# Installs what is missing, builds Topband for installation under /usr in build-package/
# (optimised, with Debian's hardening flags, without the tests), makes the Debian package there,
# build-package/topband_*.deb, and has lintian check it: an error fails the script.
# Install it with: sudo apt-get install ./build-package/topband_*.deb
source "$(dirname "$0")/common.sh"
# dpkg-shlibdeps works out the libraries the package depends on; dpkg-buildflags gives the flags.
TOPBAND_PACKAGES+=(dpkg-dev lintian)
install_missing_packages
folder=$TOPBAND_SOURCE/build-package
# Fortified functions, the strong stack protector, and relocations made read-only once bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTOPBAND_WINDOWS=ON -DTOPBAND_TESTS=OFF \
  -DTOPBAND_BENCH=OFF -DTOPBAND_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f "$folder"/topband_*.deb
(cd "$folder" && cpack -G DEB)
package=$(ls "$folder"/topband_*.deb)
echo "Made $package"
lintian --fail-on error "$package"
