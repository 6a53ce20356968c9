# The commands a user needs; CMake does the building underneath.
BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev

.PHONY: all run test sanitize deps clean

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

# Installs the Debian packages the build needs, only when one is missing.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
