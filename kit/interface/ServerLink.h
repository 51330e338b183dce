// The interface kit's way to the process's display backend. Safe from any thread.
#ifndef KIT_SERVER_LINK_H
#define KIT_SERVER_LINK_H

class Backend;

class ServerLink {
public:
	// The backend, opened on first use. A process with no display cannot show anything: the
	// reason is written as one line on standard error and the process exits with status 1.
	static Backend* Get();
};

#endif
