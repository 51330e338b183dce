#include "ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <Backend.h>
#include <Clipboard.h>
#include <ServerFont.h>
#include <String.h>

namespace {

Backend* sBackend = NULL;

// The desktop's clipboard is the system clipboard of every program built on the kit.
status_t
ReadDesktopClipboard(BMessage* data)
{
	return sBackend->GetClipboard(data);
}

status_t
WriteDesktopClipboard(const BMessage& data)
{
	return sBackend->SetClipboard(data);
}

} // namespace

Backend*
ServerLink::Get()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// Loading the first font waits mostly for fontconfig to read its configuration and
		// caches; it needs no display, so it runs while the backend connects. Windows measure
		// their labels right after this, so the work is waited for here rather than later.
		// Only the plain font is loaded: every other face costs a few milliseconds and some
		// memory of its own, and many programs never use the bold or the fixed one.
		std::thread fonts([] { ServerFont::Prepare(ServerFontRole::kPlain); });
		BString error;
		sBackend = display_backend(&error);
		fonts.join();
		if (sBackend == NULL) {
			std::fprintf(stderr, "%s\n", error.Length() > 0 ? error.String()
				: "cannot open the display");
			std::exit(1);
		}
		BClipboard::_SetSystemLink(ReadDesktopClipboard, WriteDesktopClipboard);
	});
	return sBackend;
}
