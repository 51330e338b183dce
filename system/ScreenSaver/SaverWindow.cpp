/*
 * Shows one saver in a window of its own and decides when user input ends it. The constructor
 * builds the module object and its runner, Show starts the drawing, and DispatchMessage turns the
 * first ending input into a quit request. QuitRequested then stops the runner before the window
 * goes.
 */
#include "SaverWindow.h"

#include <cmath>

#include <Message.h>
#include <ScreenSaver.h>
#include <View.h>

#include "SaverModule.h"
#include "SaverRunner.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};

} // namespace


SaverWindow::SaverWindow(const SaverModule& module, const BMessage& state, uint64 foreign,
	status_t* error)
	:
	BWindow("Screen saver", foreign, error),
	fFullScreen(foreign == 0),
	fPointerKnown(false)
{
	if (*error != B_OK)
		return;
	fSaver = module.Instantiate(state);
	if (fSaver == nullptr) {
		*error = B_ERROR;
		return;
	}
	BView* view = new BView(Bounds(), "saver", B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetViewColor(kBlack);
	AddChild(view);
	fRunner = std::make_unique<SaverRunner>(fSaver.get(), view, false);
}


void
SaverWindow::Show()
{
	BWindow::Show();
	// A second Show leaves a running saver alone. If the start fails, the window stays up without
	// a runner.
	if (fRunner != nullptr && !fRunner->IsRunning() && fRunner->Start() != B_OK)
		fRunner.reset();
}


// The views go before the module that made some of them.
SaverWindow::~SaverWindow()
{
	// First of all, since the drawing thread uses both the view and fSaver until the runner has
	// stopped.
	fRunner.reset();
	while (CountChildren() > 0) {
		BView* child = ChildAt(0);
		RemoveChild(child);
		delete child;
	}
}


void
SaverWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	if (fFullScreen && EndsTheSaver(message)) {
		PostMessage(B_QUIT_REQUESTED);
		// The input that ends the saver is not passed on to the views.
		return;
	}
	BWindow::DispatchMessage(message, target);
}


bool
SaverWindow::QuitRequested()
{
	if (fRunner != nullptr)
		fRunner->Stop();
	return true;
}


// The first position the pointer reports is where it rests; a move away from it ends the saver.
bool
SaverWindow::EndsTheSaver(const BMessage* message)
{
	switch (message->what) {
		case B_KEY_DOWN:
		case B_UNMAPPED_KEY_DOWN:
		case B_MOUSE_DOWN:
		case B_MOUSE_WHEEL_CHANGED:
			return true;
		case B_MOUSE_MOVED: {
			BPoint where;
			if (message->FindPoint("screen_where", &where) != B_OK)
				return false;
			if (!fPointerKnown) {
				fPointerKnown = true;
				fPointer = where;
				return false;
			}
			// Measured from the resting place, not the last position, so slow drift adds up. From
			// x 100, 104 is still rest and 105 ends the saver.
			return std::fabs(where.x - fPointer.x) > kMotionSlack
				|| std::fabs(where.y - fPointer.y) > kMotionSlack;
		}
		default:
			return false;
	}
}
