# The two commands a new player or developer needs:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test headless
#   make deb    builds the Debian package pilezo2_<version>_<arch>.deb in the build folder
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test deb setup configure build asan tsan clean

play: build
	./$(BUILD)/bin/pilezo2

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
		TSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/tsan.supp \
		ctest --output-on-failure -j$(JOBS) --timeout 600

deb: build
	cd $(BUILD) && cpack -G DEB

setup:
	./tools/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Sanitizer builds, in folders of their own.
asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DPILEZO2_ASAN=ON -DPILEZO2_BENCH=OFF"

tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_FLAGS="-DPILEZO2_TSAN=ON -DPILEZO2_BENCH=OFF"

clean:
	rm -rf build build-asan build-tsan build-fuzz
