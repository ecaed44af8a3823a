# A thin front for the CMake presets; README.md describes the targets.

PYTHON := /usr/bin/python3
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
CXX_FILES = $(shell find src board tests -name '*.cpp' -o -name '*.h')

# What this branch changed: against its upstream, else against main.
TIDY_BASE = $(shell git merge-base HEAD @{upstream} 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || \
                    git merge-base HEAD main 2>/dev/null)

.PHONY: firmware host run test check format tidy tidy-changed fuzz bench screenshots packages clean

firmware host: packages
	@test -f build/$@/build.ninja || cmake --preset $@
	cmake --build --preset $@ -j $(JOBS)

run: firmware
	@$(PYTHON) scripts/run_board.py $(if $(filter 1,$(SECURE_BOOT)),--secure-boot)

test: check host firmware tidy-changed
	@date -u +"%T host tests"
	ctest --preset host -j $(JOBS)
	@date -u +"%T emulator tests"
	$(PYTHON) -m pytest -q -n $$(( ($(JOBS) + 1) / 2 ))
	@date -u +"%T tests done"

check: packages
	@clang-format-19 --dry-run --Werror $(CXX_FILES)
	$(PYTHON) scripts/check_layers.py
	$(PYTHON) -m pyflakes scripts tests

format: packages
	@clang-format-19 -i $(CXX_FILES)

tidy: host
	run-clang-tidy-19 -quiet -j $(JOBS) -p build/host '$(CURDIR)/(src|board)/'

# The sources that changed since TIDY_BASE, and those beside a changed header.
tidy-changed: host
	@files=$$($(PYTHON) scripts/changed_sources.py $(TIDY_BASE)); \
	if [ -n "$$files" ]; then \
	    date -u +"%T clang-tidy on $$(echo $$files | wc -w) changed files"; \
	    run-clang-tidy-19 -quiet -j $(JOBS) -p build/host $$files > build/host/tidy.log 2>&1 || \
	        { grep -A3 -E "(error|warning):" build/host/tidy.log; exit 1; }; \
	fi

fuzz: packages
	@test -f build/fuzz/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for fuzzer in build/fuzz/*_fuzzer; do \
	    $$fuzzer -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$$fuzzer- $$fuzzer.corpus \
	        build/fuzz/generated/seeds/$${fuzzer##*/} || exit 1; \
	done

bench: firmware
	@PYTHONPATH=scripts:tests/vm $(PYTHON) tests/bench/bench.py

screenshots: firmware
	$(PYTHON) scripts/take_screenshots.py docs/pictures

packages:
	@scripts/install_packages.sh

# Keeps the third-party libraries and the virtual board's NVRAM and disks.
clean:
	rm -rf build/host build/firmware build/fuzz build/failures
