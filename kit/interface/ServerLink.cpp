#include "ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include <ApplicationStartHook.h>
#include <Backend.h>
#include <Clipboard.h>
#include <ServerFont.h>
#include <ServerFontFace.h>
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

// Starts loading the plain face, once per process, and tells when it is ready: it is what windows
// measure their labels with. The fixed and bold faces load when something asks for them, as many
// programs never do. Loading the first face waits mostly for fontconfig to read its configuration
// and caches, which needs no display.
std::shared_future<void> PrepareFonts()
{
	static std::shared_future<void> plainReady = [] {
		// Made before the thread, so that at exit they are destroyed after it is joined.
		ServerFont::Default(ServerFontRole::kPlain);
		ServerFontFace::PangoLock();
		std::promise<void> plainPrepared;
		std::shared_future<void> ready = plainPrepared.get_future().share();
		static std::jthread fonts([prepared = std::move(plainPrepared)]() mutable {
			ServerFont::Prepare(ServerFontRole::kPlain);
			prepared.set_value();
		});
		return ready;
	}();
	return plainReady;
}

// A program that runs as an application will show windows: its fonts start loading then.
const bool sFontsLoadWithTheApplication
	= (ApplicationStartHook::Set([] { PrepareFonts(); }), true);

} // namespace

Backend*
ServerLink::Get()
{
	static std::once_flag once;
	std::call_once(once, [] {
		std::shared_future<void> plainReady = PrepareFonts();
		BString error;
		sBackend = display_backend(&error);
		if (sBackend == NULL) {
			std::fprintf(stderr, "%s\n", error.Length() > 0 ? error.String()
				: "cannot open the display");
			std::exit(1);
		}
		// Windows measure their labels right after this.
		plainReady.wait();
		BClipboard::_SetSystemLink(ReadDesktopClipboard, WriteDesktopClipboard);
	});
	return sBackend;
}
