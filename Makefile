# The commands of the project. The work is done by CMake, Ninja and the scripts in tools/.

PYTHON := /usr/bin/python3 -B
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
SOAK_EVENTS ?= 100000

.PHONY: image run screenshots test test-host test-guest references soak bench fuzz coverage lint format prepare clean
.NOTPARALLEL:

# $(call build,FLAVOUR,TARGETS)
build = @cmake --preset $(1) --log-level=WARNING >/dev/null && ninja -C build/$(1) -j$(JOBS) $(2)

image: prepare
	$(call build,firmware,image)

run: image
	@$(PYTHON) -m tools.guest.run

# Renews the pictures in docs/screenshots from a fresh emulated board. Look at them before committing.
screenshots: image
	@$(PYTHON) -m tools.guest.screenshots

test: test-host test-guest

test-host: prepare
	$(call build,host,all fuzzers)
	@ctest --test-dir build/host --parallel $(JOBS) --output-on-failure --no-tests=error

test-guest: prepare
	$(call build,firmware,all)
	@$(PYTHON) -m pytest --numprocesses $$(( ($(JOBS) * 3 + 3) / 4 )) tests/tools tests/guest

# Rewrites each picture in tests/references that no longer matches. Look at them before you commit.
references:
	@RENEW_REFERENCES=1 $(MAKE) --no-print-directory test-host

# The long run of random input on the host; the test suite makes a short one. SOAK_SEED picks another sequence.
soak: prepare
	$(call build,host,frontend_tests)
	@SOAK_EVENTS=$(SOAK_EVENTS) build/host/frontend_tests --gtest_filter='Soak.Random*'

bench: prepare
	$(call build,bench,all)
	$(call build,firmware,all)
	@$(PYTHON) -m tools.bench

fuzz: prepare
	$(call build,fuzz,fuzzers)
	@tools/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

coverage: prepare
	$(call build,coverage,all fuzzers)
	@tools/coverage.sh $(JOBS)

lint: prepare
	$(call build,firmware,generated_headers)
	@tools/lint.sh $(JOBS)

format: prepare
	@git ls-files '*.cpp' '*.h' ':!third_party' | xargs clang-format -i

prepare:
	@JOBS=$(JOBS) tools/setup/prepare.sh

clean:
	rm -rf build
