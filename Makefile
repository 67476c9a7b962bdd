# Entry points. Every target installs missing Debian packages first (scripts/install-deps; the
# native targets only what a native build needs, no mingw-w64 or wine).
#   make demo         build what the example program needs, and run it
#   make test         build and run every test: native, ASan+UBSan, TSan, the Windows build under wine, the reference
#   make test-native  the native Debug build and its tests alone
#   make install      a Release build installed to PREFIX (default /usr/local)
#   make bench        build and run the benchmarks (release build)
#   make windows      cross-build the 32-bit Windows DLLs
#   make docs         the API reference (Doxygen) in build/docs/html/index.html
#   make package      the Debian packages (holvek, holvek-dev) and the Windows zip, under build/package*/
#   make fuzz         build the libFuzzer targets (clang, ASan+UBSan) and run each for FUZZ_SECONDS, all at once

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
NATIVE := build/native
ASAN := build/asan
TSAN := build/tsan
BENCH := build/bench
WINDOWS := build/windows
WINDOWS_RELEASE := build/windows-release
RELEASE := build/release
PACKAGE := build/package
PREFIX ?= /usr/local
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
# Kept between campaigns, so a long campaign goes on from where the last one stopped.
FUZZ_CORPUS ?= $(FUZZ)/corpus
TOOLCHAIN := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i686-w64-mingw32.cmake
# A comma inside an argument of $(call) would split it: the sanitizer list names it through this.
comma := ,

.PHONY: docs test-docs package all deps deps-native deps-sanitize native demo install test test-native test-asan test-tsan bench windows test-windows fuzz-build fuzz test-fuzz clean

all: native

deps:
	@scripts/install-deps

deps-native:
	@scripts/install-deps --native

# The sanitizer and fuzz builds compile TinyXML from its Debian source.
deps-sanitize:
	@scripts/install-deps --native --tinyxml-source

define configure
	cmake -S . -B $(1) -G Ninja $(2) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(1) -j $(JOBS)
endef

NATIVE_FLAGS := -DCMAKE_BUILD_TYPE=Debug -DHOLVEK_WARNINGS_AS_ERRORS=ON

native: deps-native
	$(call configure,$(NATIVE),$(NATIVE_FLAGS))

# The demo target and what it links and loads, nothing else of the tree. Headless: the stereo
# pictures are drawn with Mesa's software renderer and written under build/native/demo/.
demo: deps-native
	cmake -S . -B $(NATIVE) -G Ninja $(NATIVE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(NATIVE) -j $(JOBS) --target holvek-demo
	$(NATIVE)/bin/holvek-demo --out $(CURDIR)/$(NATIVE)/demo

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

install: deps-native
	$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=Release -DHOLVEK_BUILD_TESTS=OFF -DHOLVEK_BUILD_EXAMPLES=OFF)
	cmake --install $(RELEASE) --prefix $(PREFIX)

# The tests that install or pack the tree run in the native build alone. The packages are built and
# checked from the native tree; a sanitizer build links its runtime and compiles TinyXML in, so its
# package's Depends differ by design.
NOT_SANITIZED := 'install_and_consume|getting_started|debian_package'

test-asan: deps-sanitize
	$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DHOLVEK_SANITIZE=address$(comma)undefined)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -E $(NOT_SANITIZED)

# Mesa's software renderer draws on worker threads of its own, which ThreadSanitizer cannot see into
# (its locks look like races on a machine with few cores): LP_NUM_THREADS=0 keeps it on the caller's.
test-tsan: deps-sanitize
	$(call configure,$(TSAN),-DCMAKE_BUILD_TYPE=Debug -DHOLVEK_SANITIZE=thread)
	cd $(TSAN) && LP_NUM_THREADS=0 TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -E $(NOT_SANITIZED)

# The same test suite built for Windows, run under wine on a private Xvfb and wine prefix.
test-windows: deps
	$(call configure,$(WINDOWS),$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Debug -DHOLVEK_WARNINGS_AS_ERRORS=ON)
	scripts/test-windows $(WINDOWS) $(JOBS)

# Native only: clang's libFuzzer with the address and undefined-behaviour sanitizers, TinyXML
# compiled from source so that they see into the parser too.
fuzz-build: deps-sanitize
	$(call configure,$(FUZZ),-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" \
		-DHOLVEK_BUILD_FUZZERS=ON -DHOLVEK_SANITIZE=address$(comma)undefined \
		-DHOLVEK_BUILD_TESTS=OFF -DHOLVEK_BUILD_EXAMPLES=OFF)

# Each target over its seeds and a bounded number of generated inputs.
test-fuzz: fuzz-build
	cd $(FUZZ) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# A campaign: every target at once, one process each, for FUZZ_SECONDS; findings go to
# $(FUZZ)/findings/<target>-crash-..., the log of each run to $(FUZZ)/<target>.log.
fuzz: fuzz-build
	@mkdir -p $(FUZZ)/findings
	@pids=""; while read -r target seeds; do \
		mkdir -p $(FUZZ_CORPUS)/$$target; \
		echo "fuzz: $$target for $(FUZZ_SECONDS) s (log in $(FUZZ)/$$target.log)"; \
		ASAN_OPTIONS=detect_leaks=1 $(FUZZ)/bin/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
			-print_final_stats=1 -artifact_prefix=$(FUZZ)/findings/$$target- \
			$(FUZZ_CORPUS)/$$target $$seeds >$(FUZZ)/$$target.log 2>&1 & \
		pids="$$pids $$!"; \
	done <$(FUZZ)/fuzz/targets.txt; \
	failed=0; for pid in $$pids; do wait $$pid || failed=1; done; \
	grep -H "stat::number_of_executed_units\|ERROR\|SUMMARY" $(FUZZ)/*.log; \
	exit $$failed

test: test-native test-asan test-tsan test-windows test-fuzz test-docs

bench: deps-native
	$(call configure,$(BENCH),-DCMAKE_BUILD_TYPE=Release -DHOLVEK_BUILD_BENCHMARKS=ON -DHOLVEK_BUILD_TESTS=OFF)
	$(BENCH)/bin/HolvekBenchmarks --benchmark_out=$(BENCH)/results.json --benchmark_out_format=json
	cmake -DRESULTS=$(BENCH)/results.json -P bench/Ratios.cmake
	$(BENCH)/bin/HolvekFilterQuality
	$(BENCH)/bin/HolvekPoseAge
	$(BENCH)/bin/HolvekCompositionBenchmarks

# The DLLs and their import libraries; cmake --install $(WINDOWS_RELEASE) --prefix <prefix> installs them.
windows: deps
	$(call configure,$(WINDOWS_RELEASE),$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DHOLVEK_BUILD_TESTS=OFF)

# The API reference over the public headers, README as its front page. test-docs: the same with every
# warning (an undocumented public class or function among them) an error.
docs: deps-native
	@mkdir -p build/docs
	doxygen docs/Doxyfile
	@echo "docs: build/docs/html/index.html"

test-docs: deps-native
	@mkdir -p build/docs
	(cat docs/Doxyfile; echo "WARN_AS_ERROR = FAIL_ON_WARNINGS") | doxygen -

# Release builds, installed to /usr as Debian expects (libraries in the multiarch folder), then packed.
package: deps
	$(call configure,$(PACKAGE),-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DHOLVEK_BUILD_TESTS=OFF)
	cd $(PACKAGE) && cpack -G DEB
	$(call configure,$(WINDOWS_RELEASE),$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DHOLVEK_BUILD_TESTS=OFF)
	cd $(WINDOWS_RELEASE) && cpack -G ZIP
	@ls -l $(PACKAGE)/package/*.deb $(WINDOWS_RELEASE)/package/*.zip

clean:
	rm -rf build
