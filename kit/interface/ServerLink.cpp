#include "ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <future>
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
		// their labels right after this, so the plain face is waited for here. The fixed face,
		// which text input uses, is loaded next on the same thread while the program builds
		// its first window; the bold one only when something asks for it, as many programs
		// never do.
		std::promise<void> plainPrepared;
		std::future<void> plainReady = plainPrepared.get_future();
		std::jthread fonts([prepared = std::move(plainPrepared)]() mutable {
			ServerFont::Prepare(ServerFontRole::kPlain);
			prepared.set_value();
			ServerFont::Prepare(ServerFontRole::kFixed);
		});
		BString error;
		sBackend = display_backend(&error);
		if (sBackend == NULL) {
			fonts.join();
			std::fprintf(stderr, "%s\n", error.Length() > 0 ? error.String()
				: "cannot open the display");
			std::exit(1);
		}
		plainReady.wait();
		// Joined at exit, where the faces it works on must still exist: made only once the
		// first face is, it is destroyed before them.
		static std::jthread preparation(std::move(fonts));
		BClipboard::_SetSystemLink(ReadDesktopClipboard, WriteDesktopClipboard);
	});
	return sBackend;
}
