// Shows a command's output in a kit window until the command has ended and its output has been
// shown, then exits: the kit side of the output throughput figures.
//
//   bench_pipe_view [--on-window-thread] [COMMAND...]      (default: seq 1 200000)
//
// By default a thread of its own reads the output; --on-window-thread reads it on the window's
// thread, inside the handling of one message, as the program's output window does.
#include <cstring>
#include <string>

#include <Application.h>

#include "PipeWindow.h"

int
main(int argc, char** argv)
{
	int first = 1;
	const bool onWindowThread = argc > 1 && std::strcmp(argv[1], "--on-window-thread") == 0;
	if (onWindowThread)
		first++;
	std::string command;
	for (int i = first; i < argc; i++) {
		if (i > first)
			command += ' ';
		command += argv[i];
	}
	if (command.empty())
		command = "seq 1 200000";
	BApplication application("application/x-vnd.tessel-bench-pipe-view");
	PipeWindow* window = new PipeWindow(command, onWindowThread);
	window->Show();
	window->Start();
	application.Run();
	return 0;
}
