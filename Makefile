# The two commands: `make run` plays the game, `make test` passes every test.
# Both install what is missing, configure and build first.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test deps build assets contact-sheet bench clean

run: build
	$(BUILD)/vaultmire

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

# Regenerates every file of assets/ with our own generator (needs cairo).
assets: deps
	cmake -S . -B build-assetgen -DVAULTMIRE_ASSETGEN=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-assetgen --target assetgen -j$(JOBS)
	time build-assetgen/assetgen assets

contact-sheet: deps
	cmake -S . -B build-assetgen -DVAULTMIRE_ASSETGEN=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-assetgen --target assetgen -j$(JOBS)
	build-assetgen/assetgen --contact-sheet assets contact-sheet.png
	@echo "wrote contact-sheet.png"

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVAULTMIRE_BENCH=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-bench --target bench -j$(JOBS)
	build-bench/bench

clean:
	rm -rf $(BUILD) build-assetgen build-bench
