# Thin wrapper over CMake. CI=true turns warnings into errors.
JOBS      ?= $(shell nproc)
WERROR    := $(if $(CI),ON,OFF)
CMAKE_ARGS = -DTARNWICK_WERROR=$(WERROR)

.PHONY: all build run test test-asan bench clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build build -j $(JOBS)

# Generates the example levels into out/maps/ (see examples/tarnwick.cfg).
run:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build build -j $(JOBS) --target tarnwick
	build/tarnwick examples/tarnwick.cfg

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

# detect_leaks is on so that a leak fails the run like any other report.
test-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	@for b in build/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-asan
