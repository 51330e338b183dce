# The two commands of the README, and installing. Everything else is CMake.
.PHONY: run test install uninstall

# Where make install puts everything; DESTDIR stages it below another folder, for packaging.
PREFIX ?= /usr/local

run:
	@scripts/bootstrap
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev
	@scripts/run

test:
	@scripts/bootstrap
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev
	@ctest --preset dev

# A Release build of the programs, libraries and desktop files, without the tests.
install:
	@scripts/bootstrap
	@cmake --preset release -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build --preset release
	@DESTDIR="$(DESTDIR)" cmake --install build/release

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake
