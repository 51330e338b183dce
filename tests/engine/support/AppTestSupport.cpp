// The application kit tests' helpers, which the recording desktop builds on.
#include "kit/app/support/AppTestSupport.cpp"
