# make run: build and start the emulator window on your own data folder.
# make test: install what is missing, build, and run every test.
# make assets: regenerate the shipped fonts and pictures from tools/.
BUILD ?= build
JOBS ?= $(shell nproc)
DATA_HOME := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/kestrix
MAKEFLAGS += --no-print-directory

.PHONY: all run test deps build bench clean assets

all: build

deps:
	@scripts/install-deps

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Shows the build only where it compiles, links or fails: nothing when all is up to date.
run: deps $(BUILD)/Makefile
	@{ cmake --build $(BUILD) -j $(JOBS) 2>&1; echo $$? > $(BUILD)/.run-build-status; } | \
	  grep --line-buffered -v -e '] Built target ' -e '] Checking that no layer ' || true
	@exit $$(cat $(BUILD)/.run-build-status)
	@scripts/sync-data "$(DATA_HOME)"
	@$(BUILD)/kestrix --data "$(DATA_HOME)"

FUZZ_SECONDS ?= 20

# The suite (each test in its own process, then all in one process in shuffled order), then
# the browser program in headless Chromium, the same suite with AddressSanitizer +
# UndefinedBehaviorSanitizer, then each fuzz target for FUZZ_SECONDS.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory web-test
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRIX_SANITIZE=ON > /dev/null
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang > /dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	scripts/run-fuzzers $(BUILD)-fuzz $(FUZZ_SECONDS)

# Regenerates the fonts and pictures of filesystem/devo10 and the built-in USB logo.
assets: build
	tools/make-assets $(BUILD)/tools

bench: build
	$(BUILD)/kestrix_bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz

# The browser program: a static folder (page, script, module, packed data folder) in
# $(WEB_BUILD)/site, and a local server for it. emcc finds Debian's node modules through
# NODE_PATH.
WEB_BUILD ?= $(BUILD)-web
WEB_PORT ?= 8032
WEB_NODE_PATH := $(firstword $(wildcard /usr/share/nodejs /usr/lib/nodejs))

.PHONY: web web-serve web-test

web: deps
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS) > /dev/null

web-serve: web
	node scripts/web-serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# Needs the native program too: the browser's screens are checked against its screenshots.
web-test: web build
	scripts/web-test $(WEB_BUILD) $(BUILD)
