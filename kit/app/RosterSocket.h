// The roster's sockets: where they live, how a message travels over one, and who may connect.
// Stateless; every call is safe from any thread. The protocol is described in
// docs/roster-protocol.md.
#ifndef KIT_ROSTER_SOCKET_H
#define KIT_ROSTER_SOCKET_H

#include <string>

#include <AppDefs.h>
#include <SupportDefs.h>

class BMessage;

class RosterSocket {
public:
	// A bigger frame is refused and its connection closed.
	static const uint32 kMaxFrameSize = 4 * 1024 * 1024;

	// $XDG_RUNTIME_DIR/kit, else kit-<uid> in the temporary folder; created 0700 when missing.
	// B_PERMISSION_DENIED when it is not a folder of ours with mode 0700.
	static status_t RuntimeFolder(std::string* path);
	// Checks a folder as RuntimeFolder does; creates it (0700) when create is set and it is
	// missing.
	static status_t CheckPrivateFolder(const std::string& path, bool create);
	// The signature as a file name: lower case, characters other than letters, digits, '.', '-'
	// and '+' become '_'.
	static std::string FileName(const char* signature);
	// The X display the program's windows go to, as part of a socket name: "@" and $DISPLAY
	// without its screen number, "unix" host or characters FileName would change ('.' and ':'
	// stay). Empty with the headless backend or without DISPLAY: one application of a signature
	// per X display, each reached only from programs on the same display.
	static std::string DisplayTag();
	// The runtime folder, the signature's file name and the display tag.
	static status_t SocketPath(const char* signature, std::string* path);

	// A connected socket to the running application, or a negative status: B_NAME_NOT_FOUND when
	// nothing listens there. peer gets the application's process id.
	static int Connect(const char* signature, team_id* peer);
	// One message to the running application.
	static status_t Send(const char* signature, const BMessage& message, bigtime_t timeout);

	// Binds and listens at the signature's path. A socket file whose owner no longer answers is
	// stale and replaced; a live one gives B_NAME_IN_USE.
	static int Listen(const char* signature, std::string* path);

	// A frame is the message's flattened size as a 4-byte little-endian number, then the
	// flattened message.
	static status_t WriteFrame(int fd, const BMessage& message, bigtime_t timeout);
	// B_OK with a message; B_ENTRY_NOT_FOUND at a clean end of the stream; B_BAD_DATA for a
	// frame that is too big, cut short or not a message.
	static status_t ReadFrame(int fd, BMessage* message);
	// For a reader that collects a frame's bytes as they come: from the first bytes of a frame,
	// its whole size, header included (B_OK); B_WOULD_BLOCK while the header is not all there;
	// B_BAD_DATA for an empty or too big frame.
	static const size_t kFrameHeaderSize = 4;
	static status_t FrameSize(const char* data, size_t size, size_t* frameSize);
	// The message of a whole frame of size bytes; B_BAD_DATA when it is none.
	static status_t TakeFrame(const char* frame, size_t size, BMessage* message);
	// The peer of a connected Unix socket runs as our effective user.
	static bool PeerIsSameUser(int fd);

private:
	static int ListenLocked(const std::string& path);
};

#endif
