# The two commands a fresh Debian machine needs: `make run` and `make test`.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench clean headless

run: build
	./$(BUILD_DIR)/app/patrol-haul $(ARGS)

headless: build
	./$(BUILD_DIR)/app/patrol-haul --headless $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/patrol-haul-bench $(ARGS)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

deps:
	@./tools/install-deps.sh

clean:
	rm -rf build
