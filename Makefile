# make run: build and start the emulator window on your own data folder.
# make test: install what is missing, build, and run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
DATA_HOME := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/kestrix

.PHONY: all run test deps build bench clean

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

bench: build
	$(BUILD)/kestrix_bench

clean:
	rm -rf $(BUILD)
