# The two commands of the README. Everything else is CMake.
.PHONY: run test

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
