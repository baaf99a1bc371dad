# Thin wrapper around CMake: `make`, `make test`, `make run` are the whole set-up.
BUILD_TYPE ?= RelWithDebInfo
# Where `make install` puts things: the GNU `prefix`, or PREFIX; DESTDIR stages it elsewhere.
prefix ?= /usr/local
PREFIX ?= $(prefix)
DESTDIR ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build itself is cmake's own make: its "Entering directory" lines say nothing here.
MAKEFLAGS += --no-print-directory

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_EXTRA += -DMURVO_SANITIZE=ON
else
BUILD_DIR ?= build
endif

# The release, from its one home: the project() line.
VERSION := $(shell sed -n 's/^project.murvoed VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Compiler and linker flags from the environment or the command line, as a distribution
# passes them, go to every configure, so that they also reach a build directory that exists.
# CPPFLAGS join the compiler flags of both languages (CMake has no place of its own for them).
ENV_C_FLAGS = $(strip $(CPPFLAGS) $(CFLAGS))
ENV_CXX_FLAGS = $(strip $(CPPFLAGS) $(CXXFLAGS))
ENV_LD_FLAGS = $(strip $(LDFLAGS))
ENV_C_AND_LD_FLAGS = $(if $(ENV_C_FLAGS),-DCMAKE_C_FLAGS='$(ENV_C_FLAGS)') \
  $(if $(ENV_LD_FLAGS),-DCMAKE_EXE_LINKER_FLAGS='$(ENV_LD_FLAGS)')
ENV_FLAGS = $(ENV_C_AND_LD_FLAGS) $(if $(ENV_CXX_FLAGS),-DCMAKE_CXX_FLAGS='$(ENV_CXX_FLAGS)')

# Archive times are those of the last commit (or, in an unpacked source tarball, of its files,
# which carry the commit's time), so that a package built twice from one commit is the same
# bytes; `git log` only where this directory is the top of its own repository.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell if [ "$$(git rev-parse --show-toplevel 2>/dev/null)" = '$(CURDIR)' ]; \
  then git log -1 --format=%ct; else stat -c %Y CMakeLists.txt; fi)
endif
export SOURCE_DATE_EPOCH

.PHONY: all prereqs configure build test-build test run demo-reset tidy format-check install \
  uninstall deb dist clean windows test-windows windows-zip

all: build

# A new build directory is configured without the tests, so that `make` and `make install`
# need no test tools; `make test` turns them on, and the directory keeps them from then on.
NEW_BUILD_DIR_FLAGS = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF)

prereqs:
	@tools/prereqs.sh

configure: prereqs
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(NEW_BUILD_DIR_FLAGS) $(ENV_FLAGS) \
	  $(CMAKE_EXTRA)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-build:
	@tools/prereqs.sh --tests
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON $(ENV_FLAGS) \
	  $(CMAKE_EXTRA)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# On a terminal ctest keeps its progress on one line and prints failures in full; into a
# file or pipe it prints a line a test, as always.
test: test-build
	cd $(BUILD_DIR) && ctest --progress --output-on-failure -j $(JOBS)

# The demo directory holds made-up game files (see tools/demo); it is made once and then
# kept, so that changes made while trying the editor are still there on the next run.
run: build
	@test -e $(BUILD_DIR)/demo/murvo.exe || $(BUILD_DIR)/murvoed-tool demo $(BUILD_DIR)/demo
	cd $(BUILD_DIR)/demo && ../murvoed

demo-reset: build
	rm -rf $(BUILD_DIR)/demo
	$(BUILD_DIR)/murvoed-tool demo $(BUILD_DIR)/demo

# Static checks with the repository's .clang-tidy over every source file of the program.
tidy: test-build
	@tools/prereqs.sh clang-tidy
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet \
	  '^$(CURDIR)/(cfgread|console|fileio|layouts|patches|terminal|text|weapons|tools|bench|tests)/.*\.cpp$$'

# Every C++ file must be as clang-format (with the repository's .clang-format) writes it.
FORMAT_FILES = $(shell find cfgread console fileio layouts patches terminal text weapons tools bench tests \
                 -name '*.cpp' -o -name '*.hpp' | sort)
format-check:
	@tools/prereqs.sh clang-format
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: $(words $(FORMAT_FILES)) files as clang-format writes them"

# Stripped binaries. cmake lists every file it installed in install_manifest.txt (which
# `make deb` writes over too) without DESTDIR, so the list is kept aside with DESTDIR in
# front, for `make uninstall` to remove exactly those files.
install: build
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD_DIR) --prefix '$(abspath $(PREFIX))' --strip
	awk -v destdir='$(DESTDIR)' '{ print destdir $$0 }' $(BUILD_DIR)/install_manifest.txt \
	  > $(BUILD_DIR)/installed-files.txt

uninstall:
	@tools/uninstall.sh $(BUILD_DIR)/installed-files.txt '$(DESTDIR)$(abspath $(PREFIX))'

# A Debian package in $(DEB_BUILD_DIR)/package/ and its debug symbols package, built as a
# distribution builds one: in a build directory of its own, linked against the shared
# libraries (its dependencies found by dpkg-shlibdeps), with dpkg-buildflags' flags and all
# of its hardening (bind now too), and the environment's flags after them.
DEB_BUILD_DIR ?= build-deb
deb:
	@tools/prereqs.sh --deb
	@eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && set -x && \
	cmake -S . -B $(DEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF \
	  -DMURVO_STATIC=OFF -DMURVO_STATIC_CXX_RUNTIME=OFF -DMURVO_SANITIZE=OFF \
	  -DCMAKE_C_FLAGS="$$CPPFLAGS $$CFLAGS$(if $(ENV_C_FLAGS), $(ENV_C_FLAGS))" \
	  -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS$(if $(ENV_CXX_FLAGS), $(ENV_CXX_FLAGS))" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS$(if $(ENV_LD_FLAGS), $(ENV_LD_FLAGS))" $(CMAKE_EXTRA)
	cmake --build $(DEB_BUILD_DIR) -j $(JOBS)
	cd $(DEB_BUILD_DIR) && cpack -G DEB -B $(abspath $(DEB_BUILD_DIR))/package

# The source tarball of the last commit, exactly its tree: the same bytes from the same commit
# (git archive gives the files the commit's time and modes 644 or 755; gzip -n leaves out its
# own name and time).
dist:
	@tools/prereqs.sh git
	@git diff --quiet HEAD 2>/dev/null || \
	  echo "dist: uncommitted changes are not in the tarball, which holds the last commit" >&2
	@mkdir -p $(BUILD_DIR)
	git -c tar.umask=022 -c tar.tar.gz.command='gzip -9n' archive --format=tar.gz \
	  --prefix=murvoed-$(VERSION)/ -o $(BUILD_DIR)/murvoed-$(VERSION).tar.gz HEAD

# Every build directory this Makefile makes (build, build-sanitize, build-fuzz, build-bench,
# build-deb, build-windows, and BUILD_DIR, FUZZ_BUILD_DIR, DEB_BUILD_DIR or WINDOWS_BUILD_DIR
# when given another name), and any other build-*.
clean:
	rm -rf $(sort build build-sanitize build-fuzz build-bench build-deb build-windows $(BUILD_DIR) \
	  $(FUZZ_BUILD_DIR) $(DEB_BUILD_DIR) $(WINDOWS_BUILD_DIR) $(patsubst %/,%,$(wildcard build-*/)))

# libFuzzer targets, built with clang and the sanitizers in a build directory of their own.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 10
.PHONY: fuzz fuzz-smoke
fuzz:
	@tools/prereqs.sh --tests clang libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DMURVO_FUZZ=ON -DMURVO_SANITIZE=ON -DCMAKE_CXX_FLAGS='$(ENV_CXX_FLAGS) -fsanitize=fuzzer-no-link' \
	  $(ENV_C_AND_LD_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

fuzz-smoke: fuzz
	tests/fuzz/smoke.sh $(FUZZ_BUILD_DIR)/fuzz tests/fuzz/corpus $(FUZZ_SECONDS)

# ---- Windows: cross-built with mingw-w64, tested under wine ----
# Static console programs that import only the system's DLLs. GoogleTest and libpng, which
# Debian has no mingw build of, are built into the build directory's deps/ from source.
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_DEPS = $(abspath $(WINDOWS_BUILD_DIR))/deps
# wine keeps its own Windows under the build directory, so that it touches no ~/.wine.
WINE_ENV = WINEPREFIX=$(abspath $(WINDOWS_BUILD_DIR))/wineprefix WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml="
windows:
	@tools/prereqs.sh --windows
	tools/windows_deps.sh $(WINDOWS_BUILD_DIR)/deps $(JOBS)
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON -DMURVO_WERROR=ON \
	  -DMURVO_WINDOWS_DEPS=$(WINDOWS_DEPS)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	tools/windows_imports.sh $(WINDOWS_BUILD_DIR)/murvoed.exe $(WINDOWS_BUILD_DIR)/murvoed-tool.exe

# Every GoogleTest binary once under wine (a start of wine costs seconds: one test a binary),
# then the Linux build and the Windows build side by side in tmux with the same keys.
test-windows: windows build
	@tools/prereqs.sh --tests
	$(WINE_ENV) wineboot --init >/dev/null 2>&1 || true
	cd $(WINDOWS_BUILD_DIR) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS)
	$(WINE_ENV) tests/windows/side_by_side.sh $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

# Both programs, the README, the LICENSE and the manuals as text, with Windows' line ends.
MURVO_VERSION := $(shell awk '/^project.murvoed VERSION/ { print $$3 }' CMakeLists.txt)
windows-zip: windows
	@tools/prereqs.sh --tests zip
	tools/windows_zip.sh $(WINDOWS_BUILD_DIR) \
	  $(WINDOWS_BUILD_DIR)/murvoed-$(MURVO_VERSION)-windows-x86_64.zip

# Benchmarks against dialog and the least possible; prints the table of bench/README.md.
.PHONY: bench
bench:
	@tools/prereqs.sh --tests dialog whiptail valgrind strace time python3 libbenchmark-dev
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(ENV_FLAGS)
	cmake --build build-bench -j $(JOBS) --target murvoed murvoed-tool load_table_bench \
	  murvoed_shared one_write_frame one_write_frame_shared plain_curses exec_clock \
	  setup_then_write
	python3 bench/run_bench.py --build build-bench
