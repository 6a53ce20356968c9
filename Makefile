# The commands a user needs; CMake does the building underneath.
BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
STRESS_SECONDS ?= 60
FUZZ_SECONDS ?= 120
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev

.PHONY: all run test sanitize bench stress fuzz deps clean

all: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# Solves the bundled example in a scratch directory and shows "9.out".
run: all
	@dir=$$(mktemp -d) && cp examples/9.in "$$dir/" && (cd "$$dir" && "$(CURDIR)/$(BUILD)/solver") \
	  && cat "$$dir/9.out" && echo && rm -rf "$$dir"

test: all
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report.
sanitize: deps
	@[ -f $(SANITIZE_BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# Wall-clock medians, peak memory and a phase-by-phase profile on five standard instances.
bench: all
	bench/run $(BUILD)

# A randomized sweep against the references for STRESS_SECONDS; prints the seed of any failure.
stress: all
	$(BUILD)/stress --seconds=$(STRESS_SECONDS)

# Each fuzz target for FUZZ_SECONDS (libFuzzer, built with clang).
fuzz: deps
	@[ -f $(FUZZ_BUILD)/CMakeCache.txt ] || \
	  CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Installs the Debian packages the build needs, only when one is missing.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
