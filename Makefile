# Thin wrapper around CMake: `make`, `make test`, `make run` are the whole set-up.
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_EXTRA += -DMURVO_SANITIZE=ON
else
BUILD_DIR ?= build
endif

.PHONY: all prereqs configure build test run demo-reset tidy install clean

all: build

prereqs:
	@tools/prereqs.sh

configure: prereqs
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_EXTRA)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The demo directory holds made-up game files (see tools/demo); it is made once and then
# kept, so that changes made while trying the editor are still there on the next run.
run: build
	@test -e $(BUILD_DIR)/demo/murvo.exe || $(BUILD_DIR)/murvoed-demo $(BUILD_DIR)/demo
	cd $(BUILD_DIR)/demo && ../murvoed

demo-reset: build
	rm -rf $(BUILD_DIR)/demo
	$(BUILD_DIR)/murvoed-demo $(BUILD_DIR)/demo

# Static checks with the repository's .clang-tidy over every source file of the program.
tidy: build
	@tools/prereqs.sh clang-tidy
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet \
	  '^$(CURDIR)/(cfgread|console|fileio|patches|weapons|tools|bench|tests)/.*\.cpp$$'

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf build build-sanitize

# libFuzzer targets, built with clang and the sanitizers in a build directory of their own.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 10
.PHONY: fuzz fuzz-smoke
fuzz:
	@tools/prereqs.sh clang libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DMURVO_FUZZ=ON -DMURVO_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

fuzz-smoke: fuzz
	tests/fuzz/smoke.sh $(FUZZ_BUILD_DIR)/fuzz tests/fuzz/corpus $(FUZZ_SECONDS)

# Benchmarks against dialog and the least possible; prints the table of bench/README.md.
.PHONY: bench
bench:
	@tools/prereqs.sh dialog whiptail valgrind strace time libbenchmark-dev
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-bench -j $(JOBS) --target murvoed murvoed-tool load_table_bench \
	  murvoed_shared one_write_frame one_write_frame_shared plain_curses exec_clock \
	  setup_then_write
	python3 bench/run_bench.py --build build-bench
