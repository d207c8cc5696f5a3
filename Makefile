# The two commands of the README:
#   make play   installs what is missing, builds a release and starts the game
#   make test   installs what is missing, builds and runs every test, then again
#               under the address and undefined-behaviour sanitizers
.PHONY: play test deps build-release build-debug build-asan test-debug test-asan bench clean

JOBS ?= $(shell nproc)

deps:
	bash scripts/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

play: build-release
	./build/release/kerbside $(ARGS)

test-debug: build-debug
	ctest --preset debug

test-asan: build-asan
	ctest --preset asan

test: test-debug test-asan

bench: build-release
	for b in build/release/bench/*_bench; do $$b; done

clean:
	rm -rf build
