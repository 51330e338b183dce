// Lets a higher layer of the kit take part in a program's life as an application: the interface
// kit starts loading fonts as soon as a program is known to run as one, the longest part of a
// window's first frame, while the application and its first window are still being set up; and
// it has the font thread finish before the application ends, while every library it uses is
// still whole.
#ifndef KIT_APPLICATION_HOOKS_H
#define KIT_APPLICATION_HOOKS_H

class ApplicationHooks {
public:
	typedef void (*Hook)();

	// Set once, while the process starts; a null hook leaves that point alone.
	static void Set(Hook start, Hook end);
	// Run the hook, if any, on the calling thread. The start hook must return at once; the end
	// hook runs when the application object goes away or before the kit ends the process.
	static void RunStart();
	static void RunEnd();
};

#endif
