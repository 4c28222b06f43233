# The two commands of the README:
#   make demo   builds the native tool, runs it in mode 2 on the built-in example and draws
#               build/demo.png (the run) and build/table.png (its line table)
#   make test   installs what is missing, checks the formatting, builds both targets, runs every
#               test suite and gives every fuzz target a short run
#   make package  builds the Windows program and the manual and assembles the release for Jw_cad
#               users: build/package/multiline/ and build/package/multiline-<version>.zip
.PHONY: demo test package deps native native-asan windows test-native test-asan test-windows \
        test-format test-fuzz fuzz-long bench bench-wine fuzz clean

JOBS ?= $(shell nproc)
# Seconds each fuzz target runs in `make test` (scripts/fuzz-smoke), and in `make fuzz-long`.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 600
# Every C++ file of ours; `make test` fails when clang-format would change any of them.
FORMAT_FILES = $(shell find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)

deps:
	@bash scripts/setup-deps

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

native-asan: deps
	cmake --preset native-asan >/dev/null
	cmake --build --preset native-asan -j $(JOBS)

windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

demo: native
	@bash scripts/demo build/native/multiline

# Only what the release holds (the program and the manual), not the whole preset with its tests.
package: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target release

test-native: native
	ctest --preset native -j $(JOBS)

test-asan: native-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --preset native-asan -j $(JOBS)

# One Wine test at a time: a window test and a run of the program side by side under one
# wineserver on two cores can run out of a test's time by load alone.
test-windows: windows
	JOBS=1 bash scripts/test-windows

test-format: deps
	clang-format --dry-run --Werror $(FORMAT_FILES)

test-fuzz: fuzz
	FUZZ_CHECKS_REPORT=1 bash scripts/fuzz-smoke $(FUZZ_SECONDS)

# Each fuzz target for FUZZ_LONG_SECONDS in turn, its corpus kept in build/fuzz/corpus/.
fuzz-long: fuzz
	FUZZ_KEEP_CORPUS=1 bash scripts/fuzz-smoke $(FUZZ_LONG_SECONDS)

test: test-format test-native test-asan test-windows test-fuzz

bench: native
	build/native/bench/number_bench --benchmark_repetitions=3
	build/native/bench/reader_bench --benchmark_repetitions=3
	build/native/bench/reply_bench --benchmark_repetitions=3
	build/native/bench/multiline_bench
	build/native/bench/pane_bench --benchmark_repetitions=3
	build/native/bench/reemit_bench
	build/native/bench/entity_paths_bench --benchmark_repetitions=3
	build/native/bench/network_bench --benchmark_repetitions=3
	bash bench/whole_run.sh build/native/multiline

bench-wine: windows
	bash bench/wine_run.sh build/windows/multiline.exe

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
