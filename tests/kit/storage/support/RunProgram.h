// Runs a program to its end with a bounded wait and collects what it wrote. Safe from any test
// thread; each call owns its child.
#ifndef TESTS_STORAGE_RUN_PROGRAM_H
#define TESTS_STORAGE_RUN_PROGRAM_H

#include <string>
#include <vector>

struct ProgramResult {
	bool finished = false;
	int exitStatus = -1;
	// Standard output and standard error together.
	std::string output;
};

// Kills the program when it runs longer than timeoutMs.
ProgramResult RunProgram(const std::vector<std::string>& arguments, int timeoutMs = 20000);

// A program of the build, from the test environment's KIT_BUILD_DIR or beside this test.
std::string BuildProgram(const std::string& name);

#endif
