# Entry points for people and CI. `make demo` builds and runs the demonstration program;
# `make test` runs the format check and the whole test suite in a normal and a sanitizer build.
# Both first install, through scripts/install-deps.sh, whatever Debian packages are missing.

SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c

JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
BUILD_ASAN := build-asan
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A suite that finds no test fails, and so does a test that hangs, after five minutes.
CTEST := ctest --output-on-failure --no-tests=error --timeout 300 -j $(JOBS)
# The project's own C++ sources, outside build folders and Git's.
FORMAT_FILES = $(shell find . \( -path ./.git -o -path './build*' \) -prune -o \
                 -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)

.PHONY: all deps build demo test test-build test-asan format-check format clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@if [[ -f $(BUILD)/demo-program ]]; then \
	  program=$$(cat $(BUILD)/demo-program); echo "Running $$program"; "$$program"; \
	else \
	  echo "The demo program is not built yet: everything else is built in $(BUILD)/."; \
	fi

# Runs every step even when an earlier one fails, so that one run shows all the failures, and
# fails at the end if any did.
test: deps
	@failed=(); \
	$(MAKE) --no-print-directory format-check || failed+=(format-check); \
	$(MAKE) --no-print-directory test-build || failed+=("tests in $(BUILD)/"); \
	$(MAKE) --no-print-directory test-asan || failed+=("sanitizer tests in $(BUILD_ASAN)/"); \
	if (( $${#failed[@]} )); then \
	  printf 'make test: FAILED: %s\n' "$${failed[@]}" >&2; exit 1; \
	fi

test-build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST)

# The test programs run while building too (test discovery), so they see the same options.
test-asan:
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && $(SANITIZER_ENV) $(CTEST)

format-check:
	@echo "Checking the layout of $(words $(FORMAT_FILES)) C++ files with clang-format"
	@if ! report=$$(clang-format --dry-run -Werror $(FORMAT_FILES) 2>&1); then \
	  summary=$$(echo "$$report" | grep -o "^[^:]*:[0-9]*:[0-9]*: error" | cut -d: -f1 | uniq -c | \
	    awk '{ print "  " $$2 " differs from .clang-format in " $$1 " place(s)" }') || true; \
	  if [[ -n "$$summary" ]]; then \
	    echo "$$summary"; echo "Run \`make format\` (clang-format -i) on these files."; \
	  else \
	    echo "$$report"; \
	  fi; \
	  exit 1; \
	fi

format:
	clang-format -i $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
