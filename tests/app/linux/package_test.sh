#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it with apt as a user would,
# plays the demo disc image with the installed program under the test display
# until the menu shows the reply to its first call, and removes the package
# again, with whatever it brought along: the machine is left as it was found.
# Usage: package_test.sh BUILD_DIR DEMO_ISO
set -euo pipefail
build=$1
iso=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "installing a package takes root (CI runs as root)"
  exit 77
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
if installed tobrin; then
  echo "a tobrin package is installed already; the test does not replace it"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Another apt on the machine holds the lock for a while at most.
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own unprivileged user
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
cleanup() {
  if installed tobrin; then "${apt[@]}" purge tobrin >/dev/null || true; fi
  dpkg-query -W -f='${Package}\n' | sort >"$work/after"
  mapfile -t added < <(comm -13 "$work/before" "$work/after")
  if [ ${#added[@]} -gt 0 ]; then "${apt[@]}" purge "${added[@]}" >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log") ||
  { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/out/tobrin_${version}_amd64.deb
[ -f "$deb" ] || { echo "no $deb:"; ls "$work/out"; exit 1; }

# The libraries the program links, as dpkg-shlibdeps found them, and what it
# starts without linking.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 xdg-utils; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    { echo "the package does not depend on $package"; exit 1; }
done

"${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
for file in /usr/bin/tobrin /usr/lib/tobrin/libtobrin-calls.so /usr/share/tobrin/host/host.html \
            /usr/share/tobrin/host/wqy-microhei-cjk.ttf /usr/share/applications/org.tobrin.Tobrin.desktop \
            /usr/share/metainfo/org.tobrin.Tobrin.metainfo.xml \
            /usr/share/icons/hicolor/256x256/apps/tobrin.png; do
  dpkg -S "$file" >/dev/null || { echo "not installed by the package: $file"; exit 1; }
done
# "Open with" offers it for a disc image: the desktop database, which the
# package's installation updates, lists it for the image's type.
grep -q '^application/x-cd-image=.*org\.tobrin\.Tobrin\.desktop' \
  /usr/share/applications/mimeinfo.cache || { echo "not offered for disc images"; exit 1; }
# The installed program is the one on the PATH that the desktop file starts.
[ "$(command -v tobrin)" = /usr/bin/tobrin ] || { echo "tobrin on the PATH: $(command -v tobrin)"; exit 1; }

"$here/demo_answered.sh" tobrin "$iso"

"${apt[@]}" purge tobrin >/dev/null
! installed tobrin || { echo "the package is still installed"; exit 1; }
[ ! -e /usr/bin/tobrin ] || { echo "/usr/bin/tobrin is left behind"; exit 1; }
