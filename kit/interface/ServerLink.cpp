#include "ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <ApplicationHooks.h>
#include <Backend.h>
#include <Clipboard.h>
#include <ServerFont.h>
#include <FontPreparer.h>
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

// Starts the font thread with the plain face, which windows measure their labels with; the faces
// views are given follow as they are set (BView::SetFont), so that those a window is built with
// load while it is built and mapped. Loading the first face waits mostly for fontconfig to read
// its configuration and caches, which needs no display. Nothing waits for the faces here: whoever
// measures one first waits for it or loads it.
void PrepareFonts()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// Made before the thread, so that at exit the faces are destroyed after it is joined.
		const ServerFont plain = ServerFont::Default(ServerFontRole::kPlain);
		FontPreparer::Start();
		plain.PrepareAhead();
	});
}

// A program that runs as an application will show windows: its fonts start loading then, and
// are done loading before it ends.
const bool sFontsLoadWithTheApplication
	= (ApplicationHooks::Set(PrepareFonts, FontPreparer::Finish), true);

} // namespace

Backend*
ServerLink::Get()
{
	static std::once_flag once;
	std::call_once(once, [] {
		PrepareFonts();
		BString error;
		sBackend = display_backend(&error);
		if (sBackend == NULL) {
			std::fprintf(stderr, "%s\n", error.Length() > 0 ? error.String()
				: "cannot open the display");
			FontPreparer::Finish();
			std::exit(1);
		}
		BClipboard::_SetSystemLink(ReadDesktopClipboard, WriteDesktopClipboard);
	});
	return sBackend;
}
