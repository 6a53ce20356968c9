# The commands a user needs; CMake does the building underneath.
BUILD := build
SANITIZE_BUILD := build-sanitize
CHECK_BUILD := build-check
FUZZ_BUILD := build-fuzz
TSAN_BUILD := build-tsan
STRESS_SECONDS ?= 60
FUZZ_SECONDS ?= 120
# nproc counts the processors this process may use, not all the machine has.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# GNU's spelling and the common one. DESTDIR, given on the command line or in the environment,
# reaches cmake --install and setup/uninstall through the environment.
PREFIX ?= /usr/local
prefix ?= $(PREFIX)
# CMake's own makes would otherwise say each time they enter and leave a directory.
MAKEFLAGS += --no-print-directory

# The Debian packages each target needs: the tools need a compiler, libcrypto (SHA-256),
# nlohmann/json (the JSON they read and write) and yaml-cpp (a problem folder's problem.yaml);
# installed, zip (testset pack); man pages need help2man, the package dpkg-shlibdeps and file,
# the tests all of those (one of them installs and packages the build), GoogleTest, Google
# Benchmark, GNU parallel and Graphviz, and lintian and Chromium (the report's browser tests)
# where they can be had; fuzzing needs clang, the format check clang-format. setup/require looks
# for what each provides.
BUILD_PACKAGES := cmake make g++ libssl-dev nlohmann-json3-dev libyaml-cpp-dev
INSTALL_PACKAGES := $(BUILD_PACKAGES) help2man zip
PACKAGE_PACKAGES := $(INSTALL_PACKAGES) dpkg-dev file
TEST_PACKAGES := $(PACKAGE_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev parallel graphviz unzip \
  ?lintian ?chromium
FUZZ_PACKAGES := $(BUILD_PACKAGES) clang libclang-rt-14-dev
FORMAT_PACKAGES := clang-format

# Stops make with setup/require's one line when a package of $(1) is missing and cannot be
# installed; expanded only when the target that needs it runs.
require = $(eval verdict := $(shell "$(CURDIR)/setup/require" $(foreach p,$(1),'$(p)')))$(if \
  $(verdict),$(error $(verdict)))

# Configures $(BUILD) again with its settings (solver-only if it is new), so that a help2man
# installed since it was set up is found.
RECONFIGURE = @if [ -f $(BUILD)/CMakeCache.txt ]; then cmake $(BUILD); \
	else cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF; fi

.PHONY: all run test check sanitize tsan bench stress fuzz install uninstall package clean format-check
.PHONY: deps deps-install deps-package deps-test deps-fuzz deps-format configure-tests

# A first `make` sets $(BUILD) up for the solver and the generator alone; the targets that need the
# tests turn them on there.
all: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j$(JOBS)

# Solves the bundled example in a scratch directory and shows "9.out", each number on its own line
# with what it is.
run: all
	@dir=$$(mktemp -d) && cp examples/9.in "$$dir/" && (cd "$$dir" && "$(CURDIR)/$(BUILD)/solver") \
	  && set -- $$(cat "$$dir/9.out"); status=$$?; rm -rf "$$dir"; [ $$status = 0 ] \
	  && echo "9.out holds the sum of the path maxima modulo 1000000007, then the largest value:" \
	  && printf '%s\n' "$$@"

# The suite in the optimized build that is benchmarked, installed and packaged (NDEBUG), then in
# a checking build of its own where every assert is on and a warning is an error.
test: configure-tests
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWERROR=ON
	cmake --build $(CHECK_BUILD) -j$(JOBS)
	cd $(CHECK_BUILD) && ctest --output-on-failure -j$(JOBS)

# The GNU name for the tests.
check: test

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report. Configured every time, so a help2man installed since the first run is found.
sanitize: deps-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWERROR=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# The tests that run the solve's threads, in-process and through the built solver, under
# ThreadSanitizer; only those, as the rest runs on one thread and CI's time is short.
TSAN_TESTS := test_ring test_segment_tree test_differential test_end_to_end stress
tsan: deps-test
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON -DWERROR=ON
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j$(JOBS) \
	  -R 'RingOrder|ThreadCount|Differential|Solves|stress'

# Fails, naming the files, when a source is not as clang-format (.clang-format) would write it.
format-check: deps-format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# Wall-clock medians, peak memory and a phase-by-phase profile on five standard instances.
bench: configure-tests
	cmake --build $(BUILD) -j$(JOBS)
	bench/run $(BUILD)

# A randomized sweep against the references for STRESS_SECONDS; prints the seed of any failure.
stress: configure-tests
	cmake --build $(BUILD) -j$(JOBS)
	$(BUILD)/stress --seconds=$(STRESS_SECONDS)

# Installs the tools, their man pages, bash completion, licence and changelog under prefix.
install: deps-install
	$(RECONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)
	setup/install $(BUILD) "$(prefix)"

# Removes what `make install` with the same prefix and DESTDIR put there: its files, and the
# folders it made when they are left empty.
uninstall: deps-install
	$(RECONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)
	setup/uninstall $(BUILD) "$(prefix)"

# Builds $(BUILD)/pathmax_VERSION_ARCH.deb.
package: deps-package
	$(RECONFIGURE)
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && cpack -G DEB

# Turns the tests on in $(BUILD), configuring it if need be.
configure-tests: deps-test
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON


# Each fuzz target for FUZZ_SECONDS (libFuzzer, built with clang).
fuzz: deps-fuzz
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

deps:
	$(call require,$(BUILD_PACKAGES))
deps-install:
	$(call require,$(INSTALL_PACKAGES))
deps-package:
	$(call require,$(PACKAGE_PACKAGES))
deps-test:
	$(call require,$(TEST_PACKAGES))
deps-fuzz:
	$(call require,$(FUZZ_PACKAGES))
deps-format:
	$(call require,$(FORMAT_PACKAGES))

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CHECK_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
