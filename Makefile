# The two commands a fresh Debian machine needs: `make run` and `make test`.
# `make test` is the CI gate (.ci/run calls it); `make unit` is the quick edit loop.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
CLANG_FORMAT ?= clang-format-14
RUN_CLANG_TIDY ?= run-clang-tidy-14

# Every C++ file of the tree, new ones included; ignored build trees are never listed.
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

.PHONY: run test unit check clang fuzz tidy asan format format-check build deps bench frame-budget clean headless replays

run: build
	./$(BUILD_DIR)/app/patrol-haul $(ARGS)

headless: build
	./$(BUILD_DIR)/app/patrol-haul --headless $(ARGS)

# The whole gate, cheapest step first so a mistake fails fast.
test: format-check unit check

# Edit loop: one build (gcc unless PRESET says otherwise) and every test.
unit: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The heavy gates that run after the unit tests. The clang tree already runs the whole suite
# under the address, leak and undefined-behaviour sanitizers, so the gcc sanitizer tree
# (`make asan`) is left out of the gate: a third full build would only repeat it and double
# the gate's time on a small machine.
check: tidy clang

# The same code and tests built by clang; the fuzz preset's tree, so the fuzz targets come
# along.
clang: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --test-dir build/fuzz --output-on-failure -j $(JOBS)

# Each fuzzer for FUZZ_SECONDS (default 5 minutes) from the committed corpus; inputs it finds
# new are kept in build/fuzz/corpus-run/ and crashes in build/fuzz/. The test suite runs each
# for a few seconds only.
FUZZ_SECONDS ?= 300
FUZZERS := fuzz-console fuzz-push fuzz-cipher fuzz-replay
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(FUZZERS)
	@for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus-run/$$f; \
	  echo "== $$f for $(FUZZ_SECONDS) s"; \
	  (cd build/fuzz && ./fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 corpus-run/$$f ../../fuzz/corpus/$$f) || exit 1; \
	done

# The project's .clang-tidy over the game's own sources (and the headers they include); any
# finding fails. The test and benchmark sources cost as much again and are checked by
# `make tidy TIDY_DIRS=` (every file the clang tree compiles).
TIDY_DIRS ?= (platform|core|gameplay|menus|rewards|services|scenes|app|tools|fuzz)/
tidy: deps
	cmake --preset fuzz
	@echo "clang-tidy over the files of the clang tree under $(or $(TIDY_DIRS),every folder)"
	@$(RUN_CLANG_TIDY) -p build/fuzz -j $(JOBS) -quiet '$(CURDIR)/$(TIDY_DIRS)' > build/fuzz/tidy.log 2>&1 \
	  || { sed 's/\x1b\[[0-9;]*m//g' build/fuzz/tidy.log | grep -v '^clang-tidy-14 \|warnings\? generated\|^Suppressed \|^Use -header-filter'; exit 1; }

# The whole suite under gcc's address, undefined-behaviour and leak sanitizers, on request.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

format-check: deps
	@echo "format check of $(words $(SOURCES)) files"
	@$(CLANG_FORMAT) --dry-run -Werror $(SOURCES)

format: deps
	$(CLANG_FORMAT) -i $(SOURCES)

# The replay fixtures of the suite recorded again (after a deliberate change to the physics or
# the rules): one autopilot run of each mission kind into tests/replays/.
replays: build
	tools/record-replays.sh ./$(BUILD_DIR)/app/patrol-haul

bench: build
	./$(BUILD_DIR)/bench/patrol-haul-bench $(ARGS)

# Busy time per frame of every scene in the desktop build on 4 cores of software OpenGL
# (CORES=0-3 by default; GAMES="old new" compares two builds scene by scene).
frame-budget: build
	tools/frame-budget.sh $(or $(GAMES),$(BUILD_DIR)/app/patrol-haul)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

deps:
	@./tools/install-deps.sh

clean:
	rm -rf build
