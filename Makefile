# Entry points for people and CI. `make demo` builds and runs the demonstration program;
# `make test` runs the format check and the whole test suite in a normal, a sanitizer and a
# shared-library build, compares the shared libraries' ABI with the baseline in abi/, runs
# the threading tests under ThreadSanitizer, checks that the stored forms are in canonical
# form and runs the fuzz targets for a while.
# Both first install, through scripts/install-deps.sh, whatever Debian packages are missing.

SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c

JOBS := $(shell nproc 2>/dev/null || echo 2)
BUILD := build
BUILD_ASAN := build-asan
BUILD_SHARED := build-shared
BUILD_TSAN := build-tsan
BUILD_FUZZ := build-fuzz
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
TSAN_ENV := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# A suite that finds no test fails, and so does a test that hangs, after five minutes.
CTEST := ctest --output-on-failure --no-tests=error --timeout 300 -j $(JOBS)
# Build folders are made with Ninja. Under Make, Qt 6.4's QML type registration runs again at
# every build and relinks the QML module, rewriting it under the programs that load it (the
# package test's cpack builds while the Quick tests run). A folder made before keeps the
# generator it was made with.
configure = cmake $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja) -S $(2) -B $(1)
# Fails when building a Ninja build folder again does any work: a build that is up to date
# must leave the libraries and modules that running programs have loaded alone.
check_up_to_date = if grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt; then \
	  again=$$(cmake --build $(1) 2>&1); \
	  grep -q 'ninja: no work to do' <<<"$$again" || \
	    { echo "$$again"; echo "$(1) was not up to date after it was built" >&2; exit 1; }; fi
# The project's own C++ sources, outside build folders and Git's.
FORMAT_FILES = $(shell find . \( -path ./.git -o -path './build*' \) -prune -o \
                 -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)

.PHONY: all deps build demo test test-build test-asan test-shared abi-check abi-baseline test-tsan format-check format format-forms fuzz docs deb clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	$(call configure,$(BUILD),.) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# With a display the program runs on it until you close it. Without one (no DISPLAY) it runs
# for DEMO_SECONDS on a virtual X server (Xvfb) under a window manager (openbox), so that its
# window opens maximised as its form asks, and a picture of the window as the window manager
# shows it, its frame included, is saved.
DEMO_SECONDS := 5
DEMO_SCREENSHOT := $(BUILD)/demo-screenshot.png

demo: build
	@if [[ ! -f $(BUILD)/demo-program ]]; then \
	  echo "The demo program is not built yet: everything else is built in $(BUILD)/."; exit 0; \
	fi; \
	program=$$(cat $(BUILD)/demo-program); \
	if [[ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]]; then \
	  echo "Running $$program"; exec "$$program"; \
	fi; \
	shot=$$(cat $(BUILD)/demo-screenshot); \
	echo "No display: running $$program on a virtual X server under openbox for $(DEMO_SECONDS) seconds"; \
	rm -f $(DEMO_SCREENSHOT); \
	xvfb-run -a -s "-screen 0 1024x768x24" bash -c ' \
	  openbox --sm-disable >/dev/null 2>&1 & wm=$$!; \
	  for i in {1..100}; do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done; \
	  xdotool get_desktop >/dev/null 2>&1 || echo "make demo: openbox did not start" >&2; \
	  "$$1" & pid=$$!; \
	  sleep $(DEMO_SECONDS); \
	  kill -0 $$pid 2>/dev/null || echo "make demo: the program ended before the screenshot" >&2; \
	  "$$2" "$$3" "Lumo Status Bar Demo" 5 || "$$2" "$$3" || echo "make demo: no screenshot taken" >&2; \
	  kill $$pid $$wm 2>/dev/null; wait $$pid $$wm 2>/dev/null; true' \
	  demo "$$program" "$$shot" "$(abspath $(DEMO_SCREENSHOT))"; \
	if [[ -f $(DEMO_SCREENSHOT) ]]; then echo "Screenshot of the demo window: $(abspath $(DEMO_SCREENSHOT))"; \
	else exit 1; fi

# Runs every step even when an earlier one fails, so that one run shows all the failures, and
# fails at the end if any did.
test: deps
	@failed=(); \
	$(MAKE) --no-print-directory format-check || failed+=(format-check); \
	$(MAKE) --no-print-directory docs || failed+=("API reference in $(BUILD)/docs/"); \
	$(MAKE) --no-print-directory test-build || failed+=("tests in $(BUILD)/"); \
	$(MAKE) --no-print-directory test-asan || failed+=("sanitizer tests in $(BUILD_ASAN)/"); \
	$(MAKE) --no-print-directory test-shared || failed+=("tests of the shared libraries in $(BUILD_SHARED)/"); \
	$(MAKE) --no-print-directory abi-check || failed+=("ABI of the shared libraries in $(BUILD_SHARED)/ against abi/"); \
	$(MAKE) --no-print-directory test-tsan || failed+=("thread sanitizer tests in $(BUILD_TSAN)/"); \
	$(MAKE) --no-print-directory format-forms || failed+=("stored forms in canonical form"); \
	$(MAKE) --no-print-directory fuzz || failed+=("fuzz runs in $(BUILD_FUZZ)/"); \
	if (( $${#failed[@]} )); then \
	  printf 'make test: FAILED: %s\n' "$${failed[@]}" >&2; exit 1; \
	fi

test-build:
	$(call configure,$(BUILD),.) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST)

# The test programs run while building too (test discovery), so they see the same options.
test-asan:
	$(call configure,$(BUILD_ASAN),.) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && $(SANITIZER_ENV) $(CTEST)

# The shared build, for /usr as the Debian packages are.
SHARED_CONFIGURE = $(call configure,$(BUILD_SHARED),.) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr

# The whole suite again with the libraries built as shared libraries, so that the package
# test makes and checks the Debian packages too (nothing is installed there: the tests
# install into folders of their own).
test-shared:
	$(SHARED_CONFIGURE)
	cmake --build $(BUILD_SHARED) -j $(JOBS)
	@$(call check_up_to_date,$(BUILD_SHARED))
	cd $(BUILD_SHARED) && $(CTEST)

# The ABI of the shared libraries of $(BUILD_SHARED), as installed, against the baseline in
# abi/ (scripts/check-abi.sh): a change that breaks programs built against the baseline fails
# unless the soname changed; additions pass. `make abi-baseline` writes the baseline anew, on
# purpose: when the soname changes, and at a release.
abi-check:
	$(SHARED_CONFIGURE)
	cmake --build $(BUILD_SHARED) -j $(JOBS)
	bash scripts/check-abi.sh $(BUILD_SHARED)

abi-baseline: deps
	$(SHARED_CONFIGURE)
	cmake --build $(BUILD_SHARED) -j $(JOBS)
	bash scripts/check-abi.sh --renew $(BUILD_SHARED)

# The tests of work handed between threads, built with ThreadSanitizer: only they and the
# libraries they need are built. Death tests stay out (they fork a threaded program).
TSAN_TESTS := QtThreadTest GuiThreadTest

test-tsan:
	$(call configure,$(BUILD_TSAN),.) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE_THREAD=ON \
	  -DLUMO_BUILD_DEMO=OFF -DLUMO_BUILD_BENCHMARKS=OFF -DLUMO_BUILD_EXAMPLES=OFF -DLUMO_INSTALL=OFF
	$(TSAN_ENV) cmake --build $(BUILD_TSAN) --target $(TSAN_TESTS) -j $(JOBS)
	cd $(BUILD_TSAN) && $(TSAN_ENV) $(CTEST) -R '^(QtThreads|GuiThread)\.'

# Also checks the includes (scripts/check-includes.py): no include cycle among the units of
# framework/, statusbar/ and backends/, the Qt backend's folders including only lower ones,
# no Qt header in the layers that build without Qt (framework/, statusbar/,
# backends/headless/, backends/system/), and no test probe in an installed header.
format-check:
	@python3 scripts/check-includes.py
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

# The project's stored forms that are kept in canonical form, as lumo-form format writes
# them. Left out: FixtureForm.form names test-only classes that the tool does not know; the
# other forms under tests/tools/data/ are broken or oddly laid out on purpose.
CANONICAL_FORMS = $(wildcard demo/*.form) tests/data/forms/StatusBarDemo.form \
                  $(wildcard tests/tools/data/*-canonical.form)

format-forms:
	$(call configure,$(BUILD),.) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target lumo-form -j $(JOBS)
	@echo "Checking that $(words $(CANONICAL_FORMS)) stored forms are in canonical form"
	@differ=(); \
	for form in $(CANONICAL_FORMS); do \
	  $(BUILD)/tools/lumo-form format --check "$$form" || differ+=("$$form"); \
	done; \
	if (( $${#differ[@]} )); then \
	  printf '  %s differs from its canonical form\n' "$${differ[@]}"; \
	  echo "\`$(BUILD)/tools/lumo-form format FILE\` prints the canonical form."; \
	  exit 1; \
	fi

# The fuzz targets have a build of their own, with clang; each runs for FUZZ_SECONDS.
FUZZ_SECONDS := 30

fuzz:
	$(call configure,$(BUILD_FUZZ),fuzz) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_FUZZ) --target lumo_fuzzers -j $(JOBS)
	bash fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The API reference of the installed headers, with Doxygen, in $(BUILD)/docs/html; an
# undocumented public member fails it.
docs:
	@mkdir -p $(BUILD)/docs
	LUMO_DOCS_DIR=$(BUILD)/docs \
	  LUMO_VERSION=$$(sed -n 's/^project(LumoStatusBar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt) \
	  doxygen docs/api/Doxyfile
	@echo "API reference: $(abspath $(BUILD)/docs/html/index.html)"

# The Debian packages, from a shared build for /usr of the libraries and programs alone,
# checked with lintian.
BUILD_DEB := build-deb

deb: deps
	$(call configure,$(BUILD_DEB),.) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF \
	  -DLUMO_BUILD_EXAMPLES=OFF
	cmake --build $(BUILD_DEB) -j $(JOBS)
	cd $(BUILD_DEB) && rm -f ./*.deb && cpack -G DEB
	lintian $(BUILD_DEB)/*.deb

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_SHARED) $(BUILD_TSAN) $(BUILD_FUZZ) $(BUILD_DEB)
