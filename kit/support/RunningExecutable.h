// The file of the program that runs, as the kernel names it in /proc/self/exe. Safe from any
// thread.
#ifndef KIT_RUNNING_EXECUTABLE_H
#define KIT_RUNNING_EXECUTABLE_H

#include <string>

class RunningExecutable {
public:
	// The executable's absolute path, or an empty string when the kernel does not tell it.
	static std::string Path();
	// The folder that holds it, or an empty string when there is no path.
	static std::string Folder();
	// The last component of Path(), or fallback when there is no path.
	static std::string Name(const char* fallback);
};

#endif
