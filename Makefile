# Thin wrapper over CMake. CI=true turns warnings into errors. Each build
# first installs what it needs and the machine lacks (scripts/setup.sh).
JOBS      ?= $(shell nproc)
WERROR    := $(if $(CI),ON,OFF)
CMAKE_ARGS = -DTARNWICK_WERROR=$(WERROR)
SETUP      = sh scripts/setup.sh

.PHONY: all build run test test-asan bench clean

all: build

build:
	$(SETUP) test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build build -j $(JOBS)

# Generates the example levels into out/maps/ (see examples/tarnwick.cfg).
# Needs only a C++20 compiler and CMake.
run:
	$(SETUP) run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build build -j $(JOBS) --target tarnwick
	build/tarnwick examples/tarnwick.cfg

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

# detect_leaks is on so that a leak fails the run like any other report.
test-asan:
	$(SETUP) test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	@for b in build/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-asan build-program

# Fuzzing with libFuzzer, which needs clang: `make fuzz` runs every target
# for FUZZ_SECONDS, one after another, on a working corpus in build-fuzz
# seeded from tests/fuzz/corpus; inputs that fail land in build-fuzz/findings.
# `make fuzz-replay` only runs the seed corpora through the fuzzers.
.PHONY: fuzz fuzz-build fuzz-replay
FUZZ_SECONDS ?= 60
FUZZ_CMAKE_ARGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON
FUZZ_OPTIONS = -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=2048

fuzz-build:
	$(SETUP) test
	cmake -S . -B build-fuzz $(FUZZ_CMAKE_ARGS) $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS)

fuzz-replay: fuzz-build
	ctest --test-dir build-fuzz --output-on-failure

fuzz: fuzz-build
	@set -e; for target in build-fuzz/fuzz/*Fuzz; do \
	  name=$$(basename $$target Fuzz); \
	  mkdir -p build-fuzz/corpus/$$name build-fuzz/findings; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) $(FUZZ_OPTIONS) -artifact_prefix=build-fuzz/findings/$$name- \
	    build-fuzz/corpus/$$name tests/fuzz/corpus/$$name; \
	done
