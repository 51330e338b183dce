// Loads and measures faces on a thread of its own, in the order they are given, so that whoever
// first measures or draws one finds it ready. While a program builds its first window, the faces
// its views are given (a label's, an input's, a status line's) load beside the building instead of
// one after another in it, and before the window's first drawing asks for them.
#ifndef KIT_SERVER_FONT_PREPARER_H
#define KIT_SERVER_FONT_PREPARER_H

class ServerFontFace;

class FontPreparer {
public:
	// Starts the thread, once per process; it ends at exit. Whatever the faces it is given
	// depend on must be made before the call, so that it outlives the thread.
	static void Start();
	// Queues a face that lives for the process; ignored before Start.
	static void Add(const ServerFontFace* face);
	// Drops the faces still waiting and returns once the one being loaded is done, so that the
	// process can end: the text libraries free what they hold at exit, under a thread that would
	// still be shaping with it. A face dropped here loads when it is first used.
	static void Finish();
};

#endif
