// The window tests' program fixture, compiled into the preferences tests as well.
#include "window/support/ProgramFixture.cpp"
