// The window tests' program fixture, compiled into the engine's test programs as well.
#include "window/support/ProgramFixture.cpp"
