#!/usr/bin/env bash
# Installs the Debian packages Kerbside needs, when missing:
#   install-deps.sh play   what building and playing the game needs (make play)
#   install-deps.sh test   that and what the tests, fuzzing and packaging need (the default)
#   install-deps.sh web    the browser build's tools (make web, make test-web)
# Runs apt-get directly as root, or through sudo otherwise.
set -euo pipefail

set_name="${1:-test}"
if [ "$set_name" != "play" ] && [ "$set_name" != "test" ] && [ "$set_name" != "web" ]; then
  echo "usage: $0 [play|test|web]" >&2
  exit 2
fi

# The browser build's tools: Debian's emscripten (with its prebuilt libraries) and
# Chromium for the page's test; dpkg-dev and xz for the libraries' source packages,
# tcl for SQLite's single-file source, and the header-only libraries and fonts the
# page packs from the host.
web_packages() {
  packages=(emscripten chromium dpkg-dev xz-utils tcl python3 ninja-build cmake ccache
    fonts-dejavu-core libglm-dev nlohmann-json3-dev libstb-dev)
}

packages=(
  g++ cmake ninja-build pkg-config make
  libbullet-dev libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libglm-dev
)
if [ "$set_name" = "test" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0
    # lld links the test programs; make fuzz and make package: libFuzzer, and the .deb's dependencies.
    lld
    clang libclang-rt-14-dev dpkg-dev file
  )
fi

if [ "$set_name" = "web" ]; then
  web_packages
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
