# The two commands of the README:
#   make play   installs what playing needs, builds a release of the game and starts it
#   make test   installs what is missing, builds and runs every test, then again
#               under the address and undefined-behaviour sanitizers, then the
#               browser build's page test
#   make web    builds the game for the browser into build/web/site
#   make serve-web  serves that folder on 127.0.0.1:$(WEB_PORT) (HOST=0.0.0.0 for a phone)
.PHONY: play test deps deps-play build-release build-debug build-asan test-debug test-asan test-fuzz fuzz \
	test-soak soak test-package package bench clean test-web web web-deps serve-web

JOBS ?= $(shell nproc)

deps:
	bash scripts/install-deps.sh test

deps-play:
	bash scripts/install-deps.sh play

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# Playing needs neither the tests nor the benchmarks: a release of the game
# alone, in build/play, so playing never installs the test packages.
play: deps-play
	cmake --preset release -B build/play -DKERBSIDE_TESTS=OFF -DKERBSIDE_BENCH=OFF
	cmake --build build/play -j $(JOBS) --target kerbside
	@echo "Kerbside is built: build/play/kerbside (start it again with ./build/play/kerbside)"
	./build/play/kerbside $(ARGS)

# The window tests need a display: every test runs under one virtual X server
# (Xvfb with Mesa's software renderer) unless a display is already there.
XRUN := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1920x1080x24")

test-debug: build-debug
	$(XRUN) ctest --preset debug

test-asan: build-asan
	$(XRUN) ctest --preset asan

# Every fuzz target for a few seconds (about a minute in all), so a regression shows;
# `make fuzz` runs each for FUZZ_SECONDS (60 by default), longer when asked. The
# targets are part of the sanitizer build (build/asan/fuzz), on the libraries its tests
# run; scripts/fuzz.sh builds just them when the rest is not built yet.
test-fuzz: deps
	bash scripts/fuzz.sh 7

FUZZ_SECONDS ?= 60
fuzz: deps
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The soak loops menu -> level -> next -> restart -> home under the sanitizers with the
# resident memory sampled per loop: a few loops in make test, SOAK_LOOPS with make soak.
test-soak: build-asan
	bash scripts/soak.sh 3

SOAK_LOOPS ?= 20
soak: build-asan
	bash scripts/soak.sh $(SOAK_LOOPS)

# The .deb of a release build, in build/release (see the README for installing it).
package: build-release
	cd build/release && cpack

# The package built from the tested debug build, installed into a scratch root,
# run from there (--version and a scenario) and removed.
test-package: build-debug
	bash scripts/test-package.sh build/debug

test: test-debug test-asan test-fuzz test-soak test-package
	$(MAKE) test-web

# The browser build: Debian's emscripten, and SDL2, Bullet and SQLite built for it
# once from Debian's source packages into build/web-deps/prefix.
WEB_DIR := build/web
WEB_PORT ?= 8080
HOST ?= 127.0.0.1
export NODE_PATH ?= /usr/share/nodejs

web-deps:
	bash scripts/install-deps.sh web
	bash scripts/build-web-deps.sh

# ccache keeps the game's objects between clones on one machine (as for the deps).
WEB_LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
web: web-deps
	CCACHE_BASEDIR=$${CCACHE_BASEDIR:-$(CURDIR)} emcmake cmake -S . -B $(WEB_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release $(WEB_LAUNCHER) \
	  -DKERBSIDE_WERROR=ON -DKERBSIDE_TESTS=OFF -DKERBSIDE_BENCH=OFF >/dev/null
	CCACHE_BASEDIR=$${CCACHE_BASEDIR:-$(CURDIR)} cmake --build $(WEB_DIR) -j $(JOBS)
	@ls -l $(WEB_DIR)/site

serve-web: web
	python3 -m http.server $(WEB_PORT) --bind $(HOST) --directory $(WEB_DIR)/site

# The page in headless Chromium: the menu draws, a tap starts a career level, the
# throttle pedal moves the bus, and a reload keeps the coins. Skipped with a
# message only where emscripten can't be installed.
test-web:
	bash scripts/test-web.sh

bench: build-release
	for b in build/release/bench/*_bench; do $$b; done

clean:
	rm -rf build
