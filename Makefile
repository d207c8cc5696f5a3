# The two commands of the README:
#   make play   installs what playing needs, builds a release of the game and starts it
#   make test   installs what is missing, builds and runs every test, then again
#               under the address and undefined-behaviour sanitizers
.PHONY: play test deps deps-play build-release build-debug build-asan test-debug test-asan test-fuzz fuzz \
	test-soak soak test-package package bench clean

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
# `make fuzz` runs each for FUZZ_SECONDS (60 by default), longer when asked.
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

bench: build-release
	for b in build/release/bench/*_bench; do $$b; done

clean:
	rm -rf build
