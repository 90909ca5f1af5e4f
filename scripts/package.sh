#!/usr/bin/env bash
# Builds the packages a user installs, into dist/:
#   scripts/package.sh [deb|windows|all]        (default: all)
#   deb      dist/shelvix_<version>_<arch>.deb
#   windows  dist/shelvix-<version>-win64.zip, -win32.zip and the setup
#            program for both, dist/shelvix-<version>-setup.exe
# Installs what it needs with apt-get (as root) and builds in build-deb,
# build-pkg-win64 and build-pkg-win32, side by side; JOBS sets the parallel
# jobs of each (default: all cores). WIN64_BUILD and WIN32_BUILD name a
# Windows build made before instead (scripts/windows-test.sh makes one with
# the same settings): it is packaged as it is. scripts/package-check.sh tries
# the packages out.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case $what in deb | windows | all) ;; *) echo "usage: $0 [deb|windows|all]" >&2; exit 64 ;; esac
jobs=${JOBS:-$(nproc)}
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt-get to finish rather than failing.
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }

packages=(scripts/debian-packages-package.txt)
[ "$what" = windows ] || packages+=(scripts/debian-packages.txt)
if [ "$what" != deb ]; then
  packages+=(scripts/debian-packages-package-windows.txt scripts/debian-packages-windows.txt
    scripts/debian-packages-windows32.txt)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    apt_get update >/dev/null
  fi
fi
# Only a machine that never fetched the package lists pays for an update.
apt_get install -y --no-install-recommends $(cat "${packages[@]}") >/dev/null ||
  { apt_get update >/dev/null && apt_get install -y --no-install-recommends $(cat "${packages[@]}") >/dev/null; }

# A build of the package's own, without the tests.
configure() {
  local build=$1
  shift
  cmake -S . -B "$build" -DSHELVIX_BUILD_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@"
}

# Builds what the package holds, then lets CPack make the package of that
# build in BUILD/packages.
package() {
  local build=$1
  cmake --build "$build" -j"$jobs" --target shelvix_package_contents
  rm -rf "$build/packages"
  (cd "$build" && cpack -B packages)
}

# Debian's own build flags, hardening included, and no CMake build type on
# top of them, as Debian builds its packages.
build_deb() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  configure build-deb -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DSHELVIX_BUILD_WINDOW=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
  package build-deb
}

build_windows() { # ARCH BUILD [made]
  local arch=$1 build=$2
  if [ "${3:-}" != made ]; then
    configure "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELVIX_BUILD_WINDOW=OFF
  fi
  package "$build"
  # The setup program takes the same files from an installed tree.
  rm -rf "$build/stage"
  cmake --install "$build" --prefix "$build/stage" --strip
}

win64=${WIN64_BUILD:-build-pkg-win64}
win32=${WIN32_BUILD:-build-pkg-win32}
# The builds run side by side.
. scripts/side-by-side.sh
[ "$what" = windows ] || side_by_side deb build_deb
if [ "$what" != deb ]; then
  side_by_side win64 build_windows x86_64 "$win64" "${WIN64_BUILD:+made}"
  side_by_side win32 build_windows i686 "$win32" "${WIN32_BUILD:+made}"
fi
SIDE_BY_SIDE_TAIL=1 side_by_side_wait

version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }
mkdir -p dist
made=()
if [ "$what" != windows ]; then
  made+=("dist/shelvix_$(version build-deb)_$(dpkg --print-architecture).deb")
  cp "build-deb/packages/${made[-1]#dist/}" dist/
fi
if [ "$what" != deb ]; then
  v=$(version "$win64")
  for name in win64 win32; do
    made+=("dist/shelvix-$v-$name.zip")
    cp "${!name}/packages/${made[-1]#dist/}" dist/
  done
  made+=("dist/shelvix-$v-setup.exe")
  makensis -V2 -DWIN64_DIR="$(realpath "$win64/stage")" -DWIN32_DIR="$(realpath "$win32/stage")" \
    -DOUTFILE="$PWD/${made[-1]}" "$win64/packaging/shelvix.nsi"
fi
ls -l "${made[@]}"
