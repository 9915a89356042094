#!/usr/bin/env bash
# Builds the .deb, runs lintian over it (no error and no warning), unpacks it into a staging
# directory as dpkg would install it, checks that the binary, the assets, the menu entry, the
# icon, the AppStream metadata, the copyright file, the changelog and the manual page are where
# a desktop and Debian find them and validate, and starts the unpacked game headless: it must
# find its assets in the installed tree.
set -u
build=$1
version=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! command -v dpkg-deb >/dev/null; then echo "no dpkg-deb here, skipping"; exit 77; fi
cpack --config "$build/CPackConfig.cmake" -B "$dir/pack" >"$dir/cpack.txt" 2>&1 ||
  { cat "$dir/cpack.txt"; fail "cpack could not build the package"; }
deb=$(ls "$dir"/pack/patrol-haul_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { ls -R "$dir/pack"; fail "no patrol-haul_${version}_*.deb"; }

dpkg-deb --field "$deb" Package Version Depends >"$dir/fields.txt"
grep -q "^Package: patrol-haul$" "$dir/fields.txt" || fail "package name: $(cat "$dir/fields.txt")"
grep -q "^Version: $version$" "$dir/fields.txt" || fail "version: $(cat "$dir/fields.txt")"
for dep in libsdl2 libbullet libsqlite3 fonts-dejavu-core libgl1 xdg-utils; do
  grep -q "^Depends:.*$dep" "$dir/fields.txt" || fail "Depends lacks $dep: $(cat "$dir/fields.txt")"
done

if command -v lintian >/dev/null; then
  lintian --no-cfg --fail-on error,warning "$deb" >"$dir/lintian.txt" 2>&1 ||
    { cat "$dir/lintian.txt"; fail "lintian"; }
  grep -E '^[EW]: ' "$dir/lintian.txt" && fail "lintian reports the above"
else
  fail "lintian is missing (tools/install-deps.sh installs it)"
fi

root=$dir/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for f in usr/games/patrol-haul \
         usr/share/applications/patrol-haul.desktop \
         usr/share/metainfo/org.patrolhaul.PatrolHaul.metainfo.xml \
         usr/share/doc/patrol-haul/copyright \
         usr/share/doc/patrol-haul/changelog.gz \
         usr/share/man/man6/patrol-haul.6.gz \
         usr/share/icons/hicolor/256x256/apps/patrol-haul.png \
         usr/share/patrol-haul/patrolhaulUserSplash.jpg \
         usr/share/patrol-haul/patrolhaulConsentS1.jpg \
         usr/share/patrol-haul/patrolhaulUserContent.txt; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
[ -x "$root/usr/games/patrol-haul" ] || fail "the binary is not executable"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.patrolhaul.PatrolHaul.metainfo.xml" ||
    fail "AppStream metadata"
fi
grep -q "^License: Expat" "$root/usr/share/doc/patrol-haul/copyright" || fail "copyright licence"
zcat "$root/usr/share/doc/patrol-haul/changelog.gz" | head -n 1 | grep -q "^patrol-haul ($version)" ||
  fail "changelog: $(zcat "$root/usr/share/doc/patrol-haul/changelog.gz" | head -n 1)"
# The manual page renders without a complaint from groff.
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/patrol-haul.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi
head -c 8 "$root/usr/share/icons/hicolor/256x256/apps/patrol-haul.png" | od -An -c | grep -q 'P   N   G' ||
  fail "the icon is not a PNG"
grep -q '^Exec=patrol-haul' "$root/usr/share/applications/patrol-haul.desktop" || fail "Exec line"
grep -q '^Icon=patrol-haul$' "$root/usr/share/applications/patrol-haul.desktop" || fail "Icon line"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/patrol-haul.desktop" || fail "desktop entry"
fi

"$root/usr/games/patrol-haul" --version | grep -q "^patrol-haul $version$" || fail "--version"
# The consent page's picture comes from the installed assets, not from the source tree.
printf 'frames 2\nget AdsConsentFirstController.imagePath1\nquit\n' |
  "$root/usr/games/patrol-haul" --headless --script - --data-dir "$dir/data" >"$dir/out.txt" 2>&1 ||
  { cat "$dir/out.txt"; fail "the installed game did not run headless"; }
grep -q -F "$root/usr/share/patrol-haul/patrolhaulConsentS1.jpg" "$dir/out.txt" ||
  { cat "$dir/out.txt"; fail "the installed game did not use its installed assets"; }
echo "installed and ran from $(basename "$deb")"
