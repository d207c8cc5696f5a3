#!/usr/bin/env bash
# Builds the libraries the browser build links against, from Debian's source
# packages, with Debian's emscripten, into build/web-deps/prefix. Each library
# is built once: a stamp file in the prefix says it is there, so later builds
# (and a second CI step in the same run) reuse it.
#   scripts/build-web-deps.sh           everything that is missing
#   scripts/build-web-deps.sh STEP...   only those steps (e.g. build_sdl2)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build/web-deps"
src="$work/src"
prefix="$work/prefix"
jobs="${JOBS:-$(nproc)}"
# Debian's emscripten needs Debian's node modules (acorn) beside a newer node, and
# runs fastest on the system's python.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"; fi
mkdir -p "$src" "$prefix/lib" "$prefix/include"
# With ccache, a fresh clone on a machine that built these before compiles nothing
# again (paths below the clone's root count as the same file in every clone).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi

# A library's stamp holds a hash of its recipe (this script and its web/deps files):
# a changed recipe builds the library again.
recipe() {
  {
    cat "$root/scripts/build-web-deps.sh"
    find "$root/web/deps" -path "$root/web/deps/$1*" -type f | sort | xargs -r cat
  } | sha256sum
}
stamp() { [ -f "$prefix/.$1.done" ] && [ "$(cat "$prefix/.$1.done")" = "$(recipe "$1")" ]; }
done_() { recipe "$1" >"$prefix/.$1.done"; }
timed() {
  local name="$1"
  shift
  local t0=$SECONDS
  "$@"
  echo "web deps: $name took $((SECONDS - t0)) s"
}

# The machine's apt sources list only binary packages: a private list of the same
# archives with deb-src fetches source packages without touching the system's set-up.
fetch_sources() {
  if ls "$src"/libsdl2_*.orig.tar.* "$src"/bullet_*.orig.tar.* "$src"/sqlite3_*.orig.tar.* \
    >/dev/null 2>&1; then
    return
  fi
  local apt="$work/apt"
  mkdir -p "$apt/lists/partial"
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed 's/^Types: deb$/Types: deb-src/' \
    >"$apt/src.sources"
  local opts=(-o "Dir::Etc::SourceList=$apt/src.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists")
  apt-get "${opts[@]}" update -q >/dev/null
  (cd "$src" && apt-get "${opts[@]}" source --download-only -q libsdl2 bullet sqlite3 >/dev/null)
}

# unpack PACKAGE: unpacks the upstream tarball once and prints the folder.
unpack() {
  local dir="$src/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir"
    tar -xf "$(ls "$src/$1"_*.orig.tar.* | grep -v -- -www | head -1)" -C "$dir" --strip-components=1
  fi
  echo "$dir"
}

# SDL's own configure runs ~200 feature checks, and with emscripten each one is a
# compile and link that takes over a second. The checks' answers for this
# emscripten are in web/deps/sdl2-checks.cmake, so configure only compiles.
build_sdl2() {
  stamp sdl2 && return
  local dir
  dir="$(unpack libsdl2)"
  emcmake cmake -S "$dir" -B "$work/b/sdl2" -G Ninja -C "$root/web/deps/sdl2-checks.cmake" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    >"$work/sdl2-configure.log"
  ninja -C "$work/b/sdl2" -j "$jobs" install >"$work/sdl2-build.log"
  done_ sdl2
}

# Runs SDL's configure with every check and writes its answers to
# web/deps/sdl2-checks.cmake (after a change of emscripten or SDL).
record_sdl2_checks() {
  local dir
  dir="$(unpack libsdl2)"
  rm -rf "$work/b/sdl2-record"
  emcmake cmake -S "$dir" -B "$work/b/sdl2-record" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    >"$work/sdl2-record.log"
  local out="$root/web/deps/sdl2-checks.cmake"
  sed -n '1,4p' "$out" >"$out.new"
  grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' \
    "$work/b/sdl2-record/CMakeCache.txt" |
    sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >>"$out.new"
  mv "$out.new" "$out"
}

# Only the three parts of Bullet the game uses.
build_bullet() {
  stamp bullet && return
  local dir
  dir="$(unpack bullet)"
  emcmake cmake -S "$root/web/deps/bullet" -B "$work/b/bullet" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBULLET_SOURCE="$dir" \
    >"$work/bullet-configure.log"
  ninja -C "$work/b/bullet" -j "$jobs" install >"$work/bullet-build.log"
  done_ bullet
}

# The source package holds SQLite's tree, not the single-file amalgamation: the host's
# compiler and tclsh make it, and emscripten compiles that one file.
build_sqlite() {
  stamp sqlite && return
  local dir
  dir="$(unpack sqlite3)"
  if [ ! -f "$work/b/sqlite-host/sqlite3.c" ]; then
    mkdir -p "$work/b/sqlite-host"
    (cd "$work/b/sqlite-host" && "$dir/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  fi
  emcmake cmake -S "$root/web/deps/sqlite" -B "$work/b/sqlite" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSQLITE_AMALGAMATION="$work/b/sqlite-host" >"$work/sqlite-configure.log"
  ninja -C "$work/b/sqlite" -j "$jobs" install >"$work/sqlite-build.log"
  done_ sqlite
}

# Header-only libraries come from the host's Debian packages as they are.
copy_headers() {
  stamp headers && return
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$prefix/include/"
  done_ headers
}

if [ $# -gt 0 ]; then
  # One or more steps by name, for working on one library.
  for step in "$@"; do timed "$step" "$step"; done
  exit 0
fi
timed "fetching the source packages" fetch_sources
# The sources unpack one after the other; the three builds are independent and run at once.
for p in libsdl2 bullet sqlite3; do unpack "$p" >/dev/null; done
pids=()
for step in build_sdl2 build_bullet build_sqlite; do
  timed "$step" "$step" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "web deps: a library failed to build; its log is in ${work#"$root"/}" >&2
  exit 1
fi
copy_headers
