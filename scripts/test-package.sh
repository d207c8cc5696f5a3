#!/usr/bin/env bash
# Builds the .deb from an existing build folder (by default the debug build that
# make test has just built and tested: no second build), checks its files and
# dependencies, installs it into a scratch root, runs `kerbside --version` and a
# headless scenario from the installed files only, and removes it again.
# Usage: scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
out="$build/package"
rm -rf "$out"
cmake --build "$build" --target kerbside kerbside_icons kerbside_man >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/kerbside_*.deb)
echo "built $deb"

fail() { echo "package check failed: $*" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2 libbullet libsqlite3 libepoxy fonts-dejavu-core; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/kerbside ./usr/share/kerbside/data/city.json ./usr/share/kerbside/data/career.json \
  ./usr/share/kerbside/data/buses.json ./usr/share/applications/kerbside.desktop \
  ./usr/share/icons/hicolor/scalable/apps/kerbside.svg ./usr/share/icons/hicolor/48x48/apps/kerbside.png \
  ./usr/share/icons/hicolor/256x256/apps/kerbside.png ./usr/share/man/man6/kerbside.6.gz \
  ./usr/share/doc/kerbside/copyright; do
  grep -qx "$f" <<<"$contents" || fail "$f is not in the package"
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/kerbside" --version)
[ "$version" = "kerbside $(dpkg-deb -f "$deb" Version)" ] || fail "--version says \"$version\""
cat >"$out/installed.scn" <<'SCN'
# The installed game: the menu's first run, then a career level as far as its instruction.
load MainMenu
frames 2
expect prefs int firstTime == 1
expect prefs int coins == 1000
click Canvas/LandingPanel/Play
wait-until active Canvas/ModeSelectionPanel/Cards/Career/Play timeout 10
click Canvas/ModeSelectionPanel/Cards/Career/Play
wait-until active Canvas/BusSelectionPanel/Select timeout 5
click Canvas/BusSelectionPanel/Select
click Canvas/CareerLevels/List/Content/Level1
wait-until scene CareerMode timeout 60
wait-until active Canvas/InstructionPanel timeout 60
expect log "Mission passengers loaded successfully"
SCN
log="$out/installed.log"
if ! "$root/usr/bin/kerbside" --headless --script "$out/installed.scn" --data-dir "$out/saves" \
  --fresh >"$log" 2>&1; then
  tail -20 "$log"
  fail "the installed game did not run the scenario"
fi
installed_data=$(cd "$root/usr/share/kerbside/data" && pwd -P)
grep -q "Data files from .*usr/bin/../share/kerbside/data" "$log" ||
  fail "the installed game did not read its installed data ($installed_data)"
rm -rf "$root" "$out/saves"
[ ! -e "$root" ] || fail "the scratch install was not removed"
echo "package ok: $(basename "$deb") installs, runs --version and a scenario, and is removed"
