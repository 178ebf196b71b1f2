# Thin wrapper around CMake. `make` builds the programs into build/bin, and
# only them. Every target first installs the Debian packages it needs
# (tools/check-deps.sh, from tools/debian-packages.txt).
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
NOJIT_BUILD := build-nojit
FUZZ_SECONDS  ?= 60
SMOKE_SECONDS ?= 5
JOBS       ?= $(shell nproc)
# WERROR=ON turns every compiler warning into an error (CI does).
WERROR     ?= OFF
CONFIGURE  := -DCMAKE_BUILD_TYPE=Release -DWERROR=$(WERROR)
# Where `make install` puts the programs; DESTDIR, when set, is put before it.
PREFIX     ?= /usr/local
# The targets whose packages `make deps` installs: what `make demo` and
# `make test` need.
DEPS_FOR   ?= demo test
DEPS        = tools/check-deps.sh --install
MAKEFLAGS  += --no-print-directory

.PHONY: all deps configure examples test test-without-jit demo bench flame-graph fuzz fuzzers update-pinned format \
        check-format check-scripts install uninstall package clean

all:
	@$(DEPS) build
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs

deps:
	@$(DEPS) $(DEPS_FOR)

configure:
	@cmake -S . -B $(BUILD) $(CONFIGURE) >/dev/null

# The programs, the example images and the host's reference renderer of the demo.
examples: all
	@cmake --build $(BUILD) -j $(JOBS) --target examples raytrace raytrace_reference

# The whole suite twice: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer that stops at the first report; then a few
# seconds of every fuzz target on its seed corpus.
test:
	@$(DEPS) test
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN_BUILD) $(CONFIGURE) -DSANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	@$(MAKE) fuzzers
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(SMOKE_SECONDS) smoke

# simulate and its tests in a build without the translating engine
# (SIMULATE_JIT=OFF), as on a host other than x86-64: the block engine is
# the default there.
test-without-jit:
	@$(DEPS) test
	@cmake -S . -B $(NOJIT_BUILD) $(CONFIGURE) -DSIMULATE_JIT=OFF >/dev/null
	@cmake --build $(NOJIT_BUILD) -j $(JOBS) --target simulate simulate_tests
	cd $(NOJIT_BUILD)/simulate && ctest --output-on-failure -j $(JOBS)

# DEMO_SIZE=640x480 renders the ray tracer's picture at another size.
DEMO_SIZE ?=
demo:
	@$(DEPS) demo
	@$(MAKE) examples
	@DEMO_SIZE=$(DEMO_SIZE) examples/demo.sh $(BUILD)

# The simulator's benchmark suite, on the release build.
bench:
	@$(DEPS) bench
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS)
	@bench/run_benchmarks.sh $(BUILD)

# The ray tracer's flame graph in simulate/README.md (simulate/raytrace_flame.svg),
# drawn again; the flat profile and the cycle estimates it prints go into the
# manual by hand.
flame-graph: all
	@tools/raytrace_profile.sh $(BUILD)

# Every expectation that the tests pin in files of the tree (statistics
# tables, image checksums, a report, the manuals' tables made from the
# instruction lists), rewritten by the tests that check them: the tests named
# *Pinned* of every test program, run with UPDATE_PINNED set. Look at
# `git diff` afterwards: it shows what moved.
update-pinned:
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS)
	@for tests in $(BUILD)/tests/*_tests; do \
	  UPDATE_PINNED=1 "$$tests" --gtest_filter='*Pinned*' --gtest_brief=1 || exit 1; \
	done
	@git status --short

# Every fuzz target for FUZZ_SECONDS, all at once; the corpus they collect
# stays in $(FUZZ_BUILD)/fuzz for the next run.
fuzz:
	@$(DEPS) fuzz
	@$(MAKE) fuzzers
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The fuzz targets: clang with libFuzzer, AddressSanitizer and UBSan.
fuzzers:
	@cmake -S . -B $(FUZZ_BUILD) $(CONFIGURE) -DCMAKE_CXX_COMPILER=clang++ \
	  -DSANITIZE=ON -DFUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# The house style (.clang-format) over every C++ source and header.
cxx_sources = $(shell find . -path './build*' -prune -o -path './.git' -prune -o \
                -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)

format:
	@$(DEPS) format
	@clang-format -i $(cxx_sources)

# Fails, naming each file and line, where a source differs from the style.
check-format:
	@$(DEPS) format
	@clang-format --dry-run -Werror $(cxx_sources)

# shellcheck over every shell script, found by its first line.
shell_scripts = $(shell grep -rlE --exclude-dir='build*' --exclude-dir=.git '^\#!/bin/(ba)?sh' . | sort)

check-scripts:
	@$(DEPS) scripts
	@shellcheck $(shell_scripts)

# The programs, the assembly library, fpucheck's test program, the man pages
# and the bash completions under PREFIX (and DESTDIR); what was installed is
# listed in build/install_manifest.txt, which `make uninstall` removes.
install:
	@$(DEPS) package
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs manuals
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" packaging/uninstall.sh $(BUILD)/install_manifest.txt

# The Debian package, build/processor-tools_VERSION_ARCH.deb, checked by lintian.
package:
	@$(DEPS) package
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target programs manuals
	@packaging/make_package.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(NOJIT_BUILD)
