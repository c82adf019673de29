# The two commands of the README:
#   make run    installs what is missing, builds and starts the application
#   make test   installs what is missing, checks formatting and QML, builds and runs every test
# and `make bench` for the benchmarks, `make install` for the desktop (see below), `make fuzz`
# to run every fuzz target for FUZZ_SECONDS each (300 by default; `make test` runs them 20 s).

BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local

FUZZ_SECONDS ?= 300

.PHONY: all deps configure build run test bench fuzz format check-format qmllint install uninstall

all: build

deps:
	@scripts/install-deps.sh

# The program itself (run, install) has its QML compiled ahead of time; `make test` builds the
# same folder without it (scripts/test.sh), and switching back rebuilds the QML modules' code
# only (the compiled QML comes from ccache), then relinks.
configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOREL_QML_CACHEGEN=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the test server's demo workspace on 127.0.0.1:8787 and the application against it.
# Builds only those two programs; `make test` builds the rest.
run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target Quorel quorel-test-server
	@scripts/run-demo.sh $(BUILD)

# Installs the program, its desktop entry and icon under PREFIX (the user's ~/.local by
# default) and makes it the handler of quorel: links. `make run` installs nothing.
install: deps build
	@scripts/install-desktop.sh $(BUILD) $(PREFIX)

uninstall:
	@scripts/install-desktop.sh --uninstall $(BUILD) $(PREFIX)

test: deps
	@scripts/test.sh

# Every program in bench/ (its CMakeLists.txt names them), built and then run one after another.
bench: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOREL_BUILD_BENCH=ON \
	  -DQUOREL_QML_CACHEGEN=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target bench

# The sanitizer build of `make test` (clang, everything) with its fuzz targets.
fuzz: deps
	@scripts/configure-asan.sh $(BUILD)-asan >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS) --target fuzz
	@scripts/fuzz.sh $(BUILD)-asan $(FUZZ_SECONDS)

format:
	@scripts/check-format.sh --fix

check-format:
	@scripts/check-format.sh

qmllint: configure
	@cmake --build $(BUILD) --target all_qmllint
