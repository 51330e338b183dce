// Used by one thread at a time: the output window's, while it runs a command.
#ifndef TAMBLET_OUTPUT_CHUNKS_H
#define TAMBLET_OUTPUT_CHUNKS_H

#include <string>

#include <SupportDefs.h>

// Cuts what a file descriptor delivers into the pieces that fgets with a buffer of 256 bytes gives:
// one line, or at most 255 bytes of a longer one. It reads in large blocks, so a flood of short
// lines costs few system calls, and it tells its reader when the next piece would have to wait for
// the writer, so that what has arrived can be shown first.
class OutputChunks {
public:
	enum { kMaxChunk = 255 };

	explicit OutputChunks(int fd);

	// Appends the next piece to text, up to its first NUL byte (as a piece read into a C string
	// holds); false once the input has ended or cannot be read.
	bool AppendNext(std::string* text);
	// A whole piece is in hand, so AppendNext will not wait.
	bool Ready() const;
	// Reads once more from the input, for a reader that polls it itself; false at the end.
	bool ReadMore() { return Fill(); }

private:
	// The length of the piece at the front, or 0 when no whole piece is in hand.
	size_t ReadyLength() const;
	bool Fill();

	int fFD;
	std::string fBuffer;
	size_t fStart;
	bool fEnded;
};

#endif
