/*
 * Passes calls on to a window that runs on its own thread. The constructor starts that window
 * hidden, and Show and Hide only change its visibility until the destructor quits it. Calls that
 * read or change the window's state go through WithWindow, which takes the window's lock first and
 * skips the call if the window is gone.
 */
#include "FilePanel.h"

#include <Application.h>

#include "FilePanelWindow.h"


BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
	uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, BRefFilter* filter,
	bool modal, bool hideWhenDone)
	:
	fWindow(NULL),
	fMode(mode)
{
	fWindow = new FilePanelWindow(target != NULL ? *target : be_app_messenger, directory,
		nodeFlavors, allowMultipleSelection, message, filter, modal, hideWhenDone);
	// The window's thread runs from the start, hidden, so that Show only has to show it.
	fWindow->Hide();
	fWindow->Show();
	fWindowMessenger = BMessenger(fWindow);
}


BFilePanel::~BFilePanel()
{
	// Quit needs the lock and deletes the window, so no Unlock may follow.
	if (fWindowMessenger.LockTarget())
		fWindow->Quit();
}


void
BFilePanel::WithWindow(const std::function<void()>& call) const
{
	// The messenger is asked because fWindow may point to a window already deleted; LockTarget
	// fails then, and the pointer stays unused.
	if (fWindowMessenger.LockTarget()) {
		call();
		fWindow->Unlock();
	}
}


void
BFilePanel::Show()
{
	WithWindow([&] {
		// Hide and Show calls on a window nest, so each is made only when it changes something.
		if (fWindow->IsHidden())
			fWindow->Show();
		else
			fWindow->Activate(true);
	});
}


void
BFilePanel::Hide()
{
	WithWindow([&] {
		if (!fWindow->IsHidden())
			fWindow->Hide();
	});
}


bool
BFilePanel::IsShowing() const
{
	// The answer when the window is gone.
	bool showing = false;
	WithWindow([&] { showing = !fWindow->IsHidden(); });
	return showing;
}


BWindow*
BFilePanel::Window() const
{
	return fWindow;
}


BMessenger
BFilePanel::Messenger() const
{
	return BMessenger(fWindow);
}


file_panel_mode
BFilePanel::PanelMode() const
{
	return fMode;
}


void
BFilePanel::SetTarget(BMessenger target)
{
	WithWindow([&] {
		fWindow->SetTarget(target);
	});
}


void
BFilePanel::SetMessage(BMessage* message)
{
	WithWindow([&] {
		fWindow->SetMessage(message);
	});
}


void
BFilePanel::SetPanelDirectory(const entry_ref* directory)
{
	if (directory != NULL && directory->IsValid())
		SetPanelDirectory(directory->Path());
}


void
BFilePanel::SetPanelDirectory(const char* directory)
{
	WithWindow([&] {
		fWindow->SetDirectory(directory);
	});
}


void
BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
	WithWindow([&] {
		*directory = entry_ref(fWindow->Directory().c_str());
	});
}


void
BFilePanel::SetHideWhenDone(bool hide)
{
	WithWindow([&] {
		fWindow->SetHideWhenDone(hide);
	});
}


bool
BFilePanel::HidesWhenDone() const
{
	bool hides = true;
	WithWindow([&] { hides = fWindow->HidesWhenDone(); });
	return hides;
}


void
BFilePanel::Refresh()
{
	WithWindow([&] {
		fWindow->Refresh();
	});
}
