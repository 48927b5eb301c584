# The two set-up commands: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps configure build play test demo validate clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

play: build
	@$(BUILD)/src/app/glint

demo: build
	@$(BUILD)/src/app/glint demo --out $(BUILD)/demo

validate: build
	@$(BUILD)/src/app/glint validate --assets assets

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-debug

# Reliability: the suite under ASan + UBSan, and the fuzz targets (FUZZ_SECONDS each).
.PHONY: sanitize fuzz
FUZZ_SECONDS ?= 20

sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers.sh
