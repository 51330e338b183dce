#include "ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <Backend.h>
#include <Clipboard.h>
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
		BString error;
		sBackend = display_backend(&error);
		if (sBackend == NULL) {
			std::fprintf(stderr, "%s\n", error.Length() > 0 ? error.String()
				: "cannot open the display");
			std::exit(1);
		}
		BClipboard::_SetSystemLink(ReadDesktopClipboard, WriteDesktopClipboard);
	});
	return sBackend;
}
