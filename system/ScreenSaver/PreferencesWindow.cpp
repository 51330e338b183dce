/*
 * Lets the user pick a module, set it up in its own panel and watch it run. Two objects are made
 * from the chosen module: fConfigSaver owns the panel, fPreviewSaver draws the preview, and fState
 * carries the settings from the first to the second. After each dispatched message the panel's
 * state is compared with fState, and a difference restarts the preview. Choose and QuitRequested
 * both go through Leave, which saves and takes everything down before another module is set up or
 * the window closes.
 */
#include "PreferencesWindow.h"

#include <cstdio>
#include <vector>

#include <Alert.h>
#include <Button.h>
#include <ScreenSaver.h>
#include <StringView.h>
#include <View.h>

#include "ModuleListView.h"
#include "SaverModule.h"
#include "SaverRunner.h"
#include "SaverSettings.h"
#include "SaverWindow.h"

namespace {

enum : uint32 {
	kModuleChosen = 'msel',
	kTest = 'test'
};

const rgb_color kBlack = {0, 0, 0, 255};

bool
SameState(const BMessage& a, const BMessage& b)
{
	// Compares the flattened bytes. Equal sizes are settled first, so both buffers can share one
	// length.
	const ssize_t size = a.FlattenedSize();
	if (size != b.FlattenedSize())
		return false;
	std::vector<char> first(static_cast<size_t>(size));
	std::vector<char> second(static_cast<size_t>(size));
	a.Flatten(first.data(), size);
	b.Flatten(second.data(), size);
	return first == second;
}

std::vector<std::string>
NamesOf(const std::vector<ModuleFinder::Module>& modules)
{
	std::vector<std::string> names;
	for (const ModuleFinder::Module& module : modules)
		names.push_back(module.name);
	return names;
}

} // namespace


PreferencesWindow::PreferencesWindow()
	:
	BWindow(BRect(100, 100, 719, 499), "Screen Saver", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_QUIT_ON_WINDOW_CLOSE),
	fModules(ModuleFinder::Find()),
	fList(NULL),
	fPreview(NULL),
	fPanel(NULL),
	fChosen(-1)
{
	BuildViews(NamesOf(fModules));
	if (fModules.empty()) {
		fPanel->AddChild(new BStringView(BRect(10, 10, 390, 30), "none",
			"No screen savers are installed.", B_FOLLOW_LEFT_TOP, B_WILL_DRAW));
		// Without modules fChosen stays -1, for which Module returns NULL, so there is nothing to
		// test.
		static_cast<BButton*>(FindView("test"))->SetEnabled(false);
		return;
	}
	const int32 initial = InitialChoice();
	// Select posts no message, so Choose has to be called here as well.
	fList->Select(initial);
	Choose(initial);
}


// Closing asks QuitRequested first, which keeps the state; a window quit without asking still
// ends its preview first (the runner is the last member, so the first to go).
PreferencesWindow::~PreferencesWindow()
{
}


void
PreferencesWindow::BuildViews(const std::vector<std::string>& names)
{
	AddChild(new BStringView(BRect(10, 6, 200, 22), "", "Screen savers", B_FOLLOW_LEFT_TOP,
		B_WILL_DRAW));
	fList = new ModuleListView(BRect(10, 26, 200, 190), "modules", names, kModuleChosen);
	AddChild(fList);
	AddChild(new BStringView(BRect(10, 196, 200, 212), "", "Preview", B_FOLLOW_LEFT_TOP,
		B_WILL_DRAW));
	// A module places its views by the saver view's frame, as if it lay at its parent's origin,
	// as the full screen's does.
	BView* frame = new BView(BRect(10, 216, 200, 358), "preview frame", B_FOLLOW_LEFT_TOP, 0);
	AddChild(frame);
	fPreview = new BView(frame->Bounds(), "preview", B_FOLLOW_ALL, B_WILL_DRAW);
	fPreview->SetViewColor(kBlack);
	frame->AddChild(fPreview);
	fPanel = new BView(BRect(215, 10, 609, 358), "panel", B_FOLLOW_LEFT_TOP, B_WILL_DRAW);
	AddChild(fPanel);
	AddChild(new BButton(BRect(529, 366, 609, 390), "test", "Test", new BMessage(kTest),
		B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
}


// The module chosen last time, else Nocturo, else the first.
int32
PreferencesWindow::InitialChoice() const
{
	const std::string chosen = SaverSettings::ChosenModule();
	int32 fallback = 0;
	// The saved name may match no installed module; the loop then runs to its end and the fallback
	// counts.
	for (int32 i = 0; i < static_cast<int32>(fModules.size()); i++) {
		if (fModules[i].name == chosen)
			return i;
		if (fModules[i].name == SaverSettings::kDefaultModule)
			fallback = i;
	}
	return fallback;
}


std::string
PreferencesWindow::ChosenModule() const
{
	return fChosen >= 0 ? fModules[fChosen].name : std::string();
}


void
PreferencesWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kModuleChosen:
			// A message without an index gives -1, which Choose turns away.
			Choose(message->GetInt32("index", -1));
			break;
		case kTest:
			Test();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


// The panel writes straight into its module; the preview follows whatever changed.
void
PreferencesWindow::DispatchMessage(BMessage* message, BHandler* target)
{
	// The handler runs first, so that the comparison after it sees what this message changed in
	// the panel.
	BWindow::DispatchMessage(message, target);
	RestartPreviewWhenChanged();
}


bool
PreferencesWindow::QuitRequested()
{
	Leave();
	return true;
}


void
PreferencesWindow::Choose(int32 index)
{
	// Choosing the current module again is ignored, which keeps its panel and preview running.
	if (index < 0 || index >= static_cast<int32>(fModules.size()) || index == fChosen)
		return;
	// Must come before fChosen changes: Leave saves the old panel's state under the name fChosen
	// points to.
	Leave();
	fChosen = index;
	const std::string& name = fModules[index].name;
	SaverSettings::SetChosenModule(name);
	const SaverModule* module = Module(index);
	if (module == NULL)
		return;
	fState = SaverSettings::LoadState(name);
	fConfigSaver = module->Instantiate(fState);
	if (fConfigSaver == nullptr) {
		fPanel->AddChild(new BStringView(BRect(10, 10, 390, 30), "error",
			"This screen saver could not be started.", B_FOLLOW_LEFT_TOP, B_WILL_DRAW));
		return;
	}
	// The panel is built before the preview starts, and both objects begin from the same fState.
	fConfigSaver->StartConfig(fPanel);
	StartPreview();
}


// Keeps what the panel set, in memory and in the module's settings file.
void
PreferencesWindow::Leave()
{
	StopPreview();
	if (fConfigSaver != nullptr) {
		// The state is read while the module's panel still stands; StopConfig and the removal of
		// the views come after. With fConfigSaver reset at the end, a second Leave saves nothing.
		fState = PanelState();
		SaverSettings::SaveState(fModules[fChosen].name, fState);
		fConfigSaver->StopConfig();
	}
	DeleteChildren(fPanel);
	fConfigSaver.reset();
}


void
PreferencesWindow::StartPreview()
{
	const SaverModule* module = Module(fChosen);
	if (module == NULL)
		return;
	fPreviewSaver = module->Instantiate(fState);
	if (fPreviewSaver == nullptr)
		return;
	// The runner borrows the saver and the view, so both must stay until it is gone.
	fPreviewRunner = std::make_unique<SaverRunner>(fPreviewSaver.get(), fPreview, true);
	if (fPreviewRunner->Start() != B_OK)
		fPreviewRunner.reset();
}


void
PreferencesWindow::StopPreview()
{
	// The order matters: destroying the runner ends the drawing thread and calls StopSaver, which
	// need the view and the saver. Then the views the module added go, and the module object last.
	fPreviewRunner.reset();
	DeleteChildren(fPreview);
	fPreviewSaver.reset();
}


void
PreferencesWindow::RestartPreviewWhenChanged()
{
	// No panel means no state to compare: after Leave, or when the module could not be loaded or
	// built.
	if (fConfigSaver == nullptr)
		return;
	const BMessage now = PanelState();
	if (SameState(now, fState))
		return;
	// Set before the restart, because StartPreview builds the new saver from fState. This step
	// writes no file; Leave and Test do.
	fState = now;
	StopPreview();
	StartPreview();
}


void
PreferencesWindow::Test()
{
	const SaverModule* module = Module(fChosen);
	if (module == NULL)
		return;
	// The full-screen saver is built from fState, so the panel's latest values are fetched first,
	// and saved too.
	if (fConfigSaver != nullptr) {
		fState = PanelState();
		SaverSettings::SaveState(fModules[fChosen].name, fState);
	}
	status_t error = B_OK;
	SaverWindow* saver = new SaverWindow(*module, fState, 0, &error);
	if (error != B_OK) {
		// Quit must be called with the window locked, and it destroys the window, so no delete
		// follows.
		saver->Lock();
		saver->Quit();
		(new BAlert("Screen Saver", "The screen saver could not be started.", "OK", NULL, NULL,
			B_WIDTH_AS_USUAL, B_STOP_ALERT))->Go(NULL);
		return;
	}
	saver->Show();
}


// What the module's panel set, written over the state it was made from.
BMessage
PreferencesWindow::PanelState() const
{
	// Starting from a copy of fState keeps the fields that the module does not write.
	BMessage state(fState);
	fConfigSaver->SaveState(&state);
	return state;
}


// Loaded on first use and kept: a module's objects may run code of its file until they end.
const SaverModule*
PreferencesWindow::Module(int32 index)
{
	if (index < 0 || index >= static_cast<int32>(fModules.size()))
		return NULL;
	const ModuleFinder::Module& found = fModules[index];
	// Keyed by path, so each file is loaded once. A failed load is not kept and is tried again at
	// the next call.
	auto loaded = fLoaded.find(found.path);
	if (loaded != fLoaded.end())
		return loaded->second.get();
	BString error;
	std::unique_ptr<SaverModule> module = SaverModule::Load(found.path.c_str(), &error);
	if (module == nullptr) {
		fprintf(stderr, "ScreenSaver: %s\n", error.String());
		fPanel->AddChild(new BStringView(BRect(10, 10, 390, 30), "error",
			"This screen saver could not be loaded.", B_FOLLOW_LEFT_TOP, B_WILL_DRAW));
		return NULL;
	}
	// fLoaded keeps ownership; callers get a plain pointer that stays valid as long as the entry
	// does.
	return (fLoaded[found.path] = std::move(module)).get();
}


void
PreferencesWindow::DeleteChildren(BView* view)
{
	while (view->CountChildren() > 0) {
		BView* child = view->ChildAt(0);
		// A removed child belongs to the caller, who deletes it. The others move up, so index 0 is
		// right each time.
		view->RemoveChild(child);
		delete child;
	}
}
