// The roster tests' recording desktop handlers, compiled into the engine's test programs as well.
#include "kit/app/support/RecordingDesktop.cpp"
