# The two commands a fresh Debian machine needs: `make run` and `make test`.
# `make test` is the CI gate (.ci/run calls it); `make unit` is the quick edit loop.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
CLANG_FORMAT ?= clang-format-14

# Every C++ file of the tree, new ones included; ignored build trees are never listed.
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

.PHONY: run test unit check clang format format-check build deps bench clean headless

run: build
	./$(BUILD_DIR)/app/patrol-haul $(ARGS)

headless: build
	./$(BUILD_DIR)/app/patrol-haul --headless $(ARGS)

# The whole gate, cheapest step first so a mistake fails fast.
test: format-check unit check

# Edit loop: one build (gcc unless PRESET says otherwise) and every test.
unit: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The heavy gates that run after the unit tests.
check: clang

# The same code and tests built by clang; the fuzz preset's tree, so the fuzz targets come
# along.
clang: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --test-dir build/fuzz --output-on-failure -j $(JOBS)

format-check: deps
	@echo "format check of $(words $(SOURCES)) files"
	@$(CLANG_FORMAT) --dry-run -Werror $(SOURCES)

format: deps
	$(CLANG_FORMAT) -i $(SOURCES)

bench: build
	./$(BUILD_DIR)/bench/patrol-haul-bench $(ARGS)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

deps:
	@./tools/install-deps.sh

clean:
	rm -rf build
