# The two commands: `make run` plays the game, `make test` passes every test.
# Both install what is missing, configure and build first.

BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc)

.PHONY: run test deps deps-test deps-assets deps-bench deps-fuzz deps-deb deps-nettest build build-test deb assets contact-sheet art-shots \
  bench refresh-demos demos soak fuzz nettest clean

run: build
	$(BUILD)/vaultmire

# Tests run on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: build-test
	cd $(TEST_BUILD) && ctest --output-on-failure -j$(JOBS)

# Debian packages, installed when missing: what building and playing need,
# and with it what a target adds (scripts/install-deps.sh lists them).
deps:
	@scripts/install-deps.sh build

deps-test deps-assets deps-bench deps-fuzz deps-deb deps-nettest: deps-%:
	@scripts/install-deps.sh build $*

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAULTMIRE_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS)

build-test: deps-test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVAULTMIRE_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)

# The Debian package, built with Debian's hardening flags: build-deb/vaultmire_VERSION_ARCH.deb,
# then lintian's verdict on it.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb: deps-deb
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DVAULTMIRE_TESTS=OFF \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build build-deb -j$(JOBS)
	cd build-deb && cpack -G DEB
	lintian --allow-root build-deb/vaultmire_*.deb

# Regenerates every file of assets/ with our own generator (needs cairo), and
# the desktop icons in dist/icons/ (installed beside the game, not embedded).
assets: deps-assets
	cmake -S . -B build-assetgen -DVAULTMIRE_ASSETGEN=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-assetgen --target assetgen -j$(JOBS)
	time build-assetgen/assetgen assets
	build-assetgen/assetgen --icons dist/icons

contact-sheet: deps-assets
	cmake -S . -B build-assetgen -DVAULTMIRE_ASSETGEN=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-assetgen --target assetgen -j$(JOBS)
	build-assetgen/assetgen --contact-sheet assets contact-sheet.png
	@echo "wrote contact-sheet.png"

# Play screenshots of the real drawing (software renderer, offscreen) into docs/art/,
# and the software centres' screenshots of whole frames into dist/screenshots/.
art-shots: build
	cmake --build $(BUILD) --target artshots storeshots -j$(JOBS)
	$(BUILD)/artshots docs/art
	$(BUILD)/storeshots dist/screenshots

# The heaviest reference demo, timed on both renderers (offscreen: no X needed).
TIMEDEMO ?= tests/demos/five_paintings.vmdemo

bench: deps-bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVAULTMIRE_BENCH=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-bench --target bench vaultmire -j$(JOBS)
	build-bench/bench
	for r in opengl software; do \
	  echo "$$r:"; \
	  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build-bench/vaultmire --timedemo $(TIMEDEMO) --renderer $$r; \
	done

# After a change that alters the game on purpose: rewrite the expected digests
# of the reference demos (and say why in the commit).
refresh-demos: build-test
	VAULTMIRE_REFRESH_DIGESTS=1 $(TEST_BUILD)/vaultmire_tests --gtest_filter='Reference/GoldenDemo.*'

# Re-makes the reference demos themselves with the demo bot, when a change
# leaves one no longer telling its story (a game that no longer wins, say).
demos: build-test
	VAULTMIRE_MAKE_DEMOS=1 $(TEST_BUILD)/vaultmire_tests --gtest_filter='DemoMaker.*'

# Random whole sessions under the sanitizers, one process per seed in
# parallel: FRAMES frames in all over SEEDS seeds.
SEEDS ?= 128
FRAMES ?= 1000000
soak: build-test
	scripts/soak.sh $(TEST_BUILD) $(SEEDS) $(FRAMES) $(JOBS)

# libFuzzer over every reader of outside data (keys.dat, api.dat, game.map, demos),
# FUZZ_RUNS inputs each, from the seed corpora in tests/fuzz/corpus.
FUZZ_RUNS ?= 1000000
fuzz: deps-fuzz
	cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVAULTMIRE_FUZZ=ON -DVAULTMIRE_TESTS=OFF
	cmake --build build-fuzz --target fuzz -j$(JOBS)
	scripts/fuzz.sh build-fuzz $(FUZZ_RUNS)

# Network play through a link of 100 ms each way and 5 % loss between two
# network namespaces (needs root; about a minute, so not part of make test).
nettest: build deps-nettest
	scripts/nettest.sh $(BUILD)/vaultmire

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-assetgen build-bench build-fuzz build-deb
