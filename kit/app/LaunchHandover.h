// How a launcher hands a new application its first message: the flattened message in a 0600 file
// of the runtime folder, whose path the child finds in KIT_LAUNCH_MESSAGE. Safe from any thread,
// except Take, which changes the environment and belongs to the application's constructor.
#ifndef KIT_LAUNCH_HANDOVER_H
#define KIT_LAUNCH_HANDOVER_H

#include <memory>
#include <string>

#include <SupportDefs.h>

class BMessage;

class LaunchHandover {
public:
	static constexpr const char* kVariable = "KIT_LAUNCH_MESSAGE";

	static status_t Write(const BMessage& message, std::string* path);
	// The message the launcher left, or null; the file and the variable are removed either way.
	static std::unique_ptr<BMessage> Take();
};

#endif
