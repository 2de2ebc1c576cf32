# make run: build and start the emulator window on your own data folder.
# make test: install what is missing, build, and run every test.
# make assets: regenerate the shipped fonts and pictures from tools/.
BUILD ?= build
JOBS ?= $(shell nproc)
DATA_HOME := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/kestrix

.PHONY: all run test deps build bench clean assets

all: build

deps:
	@scripts/install-deps

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/sync-data "$(DATA_HOME)"
	$(BUILD)/kestrix --data "$(DATA_HOME)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Regenerates the fonts and pictures of filesystem/devo10 and the built-in USB logo.
assets: build
	tools/make-assets $(BUILD)/tools

bench: build
	$(BUILD)/kestrix_bench

clean:
	rm -rf $(BUILD)
