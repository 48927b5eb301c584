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
	@$(BUILD)/src/app/glint --out $(BUILD)/demo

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

# Benchmarks: a release build in build-bench, every run pinned to one core (BENCH_CPU), JSON
# results under build-bench/results, and a summary table (docs/performance.md explains it).
.PHONY: bench
BENCH_BUILD ?= build-bench
BENCH_CPU ?= 2

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DGLINT_BUILD_BENCH=ON -DGLINT_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target light_bench frame_bench scene_bench sensor_bench bench_levels spike_bench
	@mkdir -p $(BENCH_BUILD)/results
	@SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c $(BENCH_CPU) $(BENCH_BUILD)/bench/light_bench \
		--benchmark_out=$(BENCH_BUILD)/results/light.json --benchmark_out_format=json \
		--report_out=$(BENCH_BUILD)/results/light_report.json >$(BENCH_BUILD)/results/light.txt
	@SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c $(BENCH_CPU) $(BENCH_BUILD)/bench/frame_bench \
		--benchmark_out=$(BENCH_BUILD)/results/frame.json --benchmark_out_format=json >$(BENCH_BUILD)/results/frame.txt
	@SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c $(BENCH_CPU) $(BENCH_BUILD)/bench/scene_bench \
		--benchmark_out=$(BENCH_BUILD)/results/scene.json --benchmark_out_format=json >$(BENCH_BUILD)/results/scene.txt
	@SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c $(BENCH_CPU) $(BENCH_BUILD)/bench/sensor_bench \
		--benchmark_out=$(BENCH_BUILD)/results/sensor.json --benchmark_out_format=json >$(BENCH_BUILD)/results/sensor.txt
	@python3 bench/summarize.py $(BENCH_BUILD)/results | tee $(BENCH_BUILD)/results/summary.md

# Every header under src/ compiles on its own (CI runs this too).
.PHONY: check-headers
check-headers: configure
	@cmake --build --preset default --target glint_headers_alone -j $(JOBS)

# The browser build (docs in README): build-web/site, served on 127.0.0.1, tested in Chromium.
.PHONY: web web-serve web-test web-bench
WEB_PORT ?= 8080

web:
	@JOBS=$(JOBS) scripts/build-web.sh

web-serve: web
	@python3 scripts/serve-web.py build-web/site $(WEB_PORT)

web-test: web
	@scripts/test-web.sh

# The browser build's benchmark (docs/performance.md).
web-bench: web
	@cd tests/web && ([ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --ignore-scripts) && node bench.mjs --out ../../build-web/bench.json
