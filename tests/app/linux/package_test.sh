#!/usr/bin/env bash
# Makes the Debian package as the README says (scripts/make-package: the
# release build, hardened), has lintian read it, installs it with apt as a
# user would, checks that the installed program is hardened, plays the demo
# disc image with it under the test display until the menu shows the reply to
# its first call, and removes the package again, with whatever it brought
# along: the machine is left as it was found.
# Usage: package_test.sh DEMO_ISO
set -euo pipefail
iso=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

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

started=$SECONDS
deb=$("$source_dir/scripts/make-package" 2>"$work/make-package.log") ||
  { cat "$work/make-package.log"; exit 1; }
echo "made $deb in $((SECONDS - started)) s"

# Errors fail the test; warnings and notes are shown for whoever reads it.
lintian_rc=0
lintian --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_rc=$?
cat "$work/lintian.log"
if [ "$lintian_rc" -ne 0 ] || grep -q '^E: ' "$work/lintian.log"; then
  echo "lintian finds errors (status $lintian_rc)"
  exit 1
fi

# Where Debian looks for the licences, the changelog and the manual.
contents=$(dpkg-deb -c "$deb")
for file in usr/share/doc/tobrin/copyright usr/share/doc/tobrin/changelog.gz \
            usr/share/man/man1/tobrin.1.gz usr/share/man/zh_CN/man1/tobrin.1.gz; do
  grep -q " \./$file\$" <<<"$contents" || { echo "the package has no /$file"; exit 1; }
done

# A field holds PACKAGE when it is one of its comma-separated entries, or an
# alternative of one.
holds() {
  local names
  names=$(tr ',|' '\n' <<<"$1" | sed 's/^ *//; s/ .*//')
  grep -qx "$2" <<<"$names"
}
# The libraries the program links, as dpkg-shlibdeps found them, and what it
# starts without linking.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 xdg-utils shared-mime-info; do
  holds "$depends" "$package" || { echo "the package does not depend on $package"; exit 1; }
done
# Sound and H.264 video and software WebGL, which no library link declares.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
for package in gstreamer1.0-libav gstreamer1.0-plugins-bad gstreamer1.0-plugins-good \
               gstreamer1.0-audiosink pulseaudio libgl1-mesa-dri; do
  holds "$recommends" "$package" || { echo "the package does not recommend $package"; exit 1; }
done

"${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
for file in /usr/bin/tobrin /usr/lib/tobrin/libtobrin-calls.so /usr/share/tobrin/host/host.html \
            /usr/share/tobrin/host/wqy-microhei-cjk.ttf /usr/share/tobrin/host/arphic-song.ttc \
            /usr/share/applications/org.tobrin.Tobrin.desktop \
            /usr/share/metainfo/org.tobrin.Tobrin.metainfo.xml \
            /usr/share/mime/packages/org.tobrin.Tobrin.xml \
            /usr/share/icons/hicolor/256x256/apps/tobrin.png \
            /usr/share/locale/zh_CN/LC_MESSAGES/tobrin.mo; do
  dpkg -S "$file" >/dev/null || { echo "not installed by the package: $file"; exit 1; }
done

# Hardened as Debian's own packages: every symbol bound at start and the
# tables it fills read-only after (bindnow, relro), the stack guarded, and
# the program position-independent with its buffer-writing calls checked
# (the extension's calls are all of sizes known only at run time, so it has
# none for fortify to check). readelf's output is read whole before grep -q
# looks at it: a pipe that grep left early would fail under pipefail.
for binary in /usr/bin/tobrin /usr/lib/tobrin/libtobrin-calls.so; do
  dynamic=$(readelf -dW "$binary")
  grep -Eq '\(FLAGS\) +BIND_NOW|\(FLAGS_1\) +Flags: .*\bNOW\b' <<<"$dynamic" ||
    { echo "$binary is not linked with -z now"; exit 1; }
  grep -q GNU_RELRO <<<"$(readelf -lW "$binary")" || { echo "$binary is not linked with -z relro"; exit 1; }
  grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$binary")" ||
    { echo "$binary has no stack protector"; exit 1; }
done
grep -Eq '\(FLAGS_1\) +Flags: .*\bPIE\b' <<<"$(readelf -dW /usr/bin/tobrin)" ||
  { echo "/usr/bin/tobrin is not position-independent"; exit 1; }
grep -Eq ' __[a-z]+_chk@' <<<"$(readelf --dyn-syms -W /usr/bin/tobrin)" ||
  { echo "/usr/bin/tobrin calls no fortified functions"; exit 1; }

# "Open with" offers it for a disc image, a course disc and a movie: the
# desktop database, which the package's installation updates, lists it for
# their types.
for type in application/x-cd-image x-content/x-tobrin-course application/vnd.adobe.flash.movie; do
  grep -q "^$type=.*org\.tobrin\.Tobrin\.desktop" /usr/share/applications/mimeinfo.cache ||
    { echo "not offered for $type"; exit 1; }
done
# A course disc put in the drive offers it: the shared MIME database, which
# shared-mime-info's trigger brings up to date, names a course disc's tree.
grep -q 'x-content/x-tobrin-course' /usr/share/mime/treemagic ||
  { echo "the MIME database has no course disc"; exit 1; }
# The installed program is the one on the PATH that the desktop file starts.
[ "$(command -v tobrin)" = /usr/bin/tobrin ] || { echo "tobrin on the PATH: $(command -v tobrin)"; exit 1; }

"$here/demo_answered.sh" tobrin "$iso"

"${apt[@]}" purge tobrin >/dev/null
! installed tobrin || { echo "the package is still installed"; exit 1; }
[ ! -e /usr/bin/tobrin ] || { echo "/usr/bin/tobrin is left behind"; exit 1; }
! grep -q 'x-content/x-tobrin-course' /usr/share/mime/treemagic ||
  { echo "the MIME database keeps the course disc"; exit 1; }
