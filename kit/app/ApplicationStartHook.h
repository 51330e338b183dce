// Lets a higher layer of the kit begin work of its own as soon as a program is known to run as an
// application: the interface kit starts loading fonts there, the longest part of a window's
// first frame, while the application and its first window are still being set up.
#ifndef KIT_APPLICATION_START_HOOK_H
#define KIT_APPLICATION_START_HOOK_H

class ApplicationStartHook {
public:
	typedef void (*Hook)();

	// Set once, while the process starts; a null hook removes it.
	static void Set(Hook hook);
	// Runs the hook, if any, on the calling thread; the hook must return at once.
	static void Run();
};

#endif
