// Runs on its own thread, as every window; the preview draws from its runner's thread.
#ifndef SYSTEM_SCREEN_SAVER_PREFERENCES_WINDOW_H
#define SYSTEM_SCREEN_SAVER_PREFERENCES_WINDOW_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Message.h>
#include <Window.h>

#include "ModuleFinder.h"

class BScreenSaver;
class ModuleListView;
class SaverModule;
class SaverRunner;

// The screen-saver preferences: the installed modules, a live preview of the chosen one, its
// panel, and "Test", which runs it over the whole screen. Each module keeps its state in its
// own settings file: handed to it when it is made, asked for (SaveState) when its panel is left
// and when the window closes.
class PreferencesWindow : public BWindow {
public:
	PreferencesWindow();
	~PreferencesWindow() override;

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* target) override;
	bool QuitRequested() override;

	// The chosen module's name, empty without modules.
	std::string ChosenModule() const;

private:
	void BuildViews(const std::vector<std::string>& names);
	int32 InitialChoice() const;
	void Choose(int32 index);
	void Leave();
	void StartPreview();
	void StopPreview();
	void RestartPreviewWhenChanged();
	void Test();
	BMessage PanelState() const;
	const SaverModule* Module(int32 index);
	static void DeleteChildren(BView* view);

	std::vector<ModuleFinder::Module> fModules;
	std::map<std::string, std::unique_ptr<SaverModule>> fLoaded;
	ModuleListView* fList;
	BView* fPreview;
	BView* fPanel;
	int32 fChosen;
	std::unique_ptr<BScreenSaver> fConfigSaver;
	std::unique_ptr<BScreenSaver> fPreviewSaver;
	std::unique_ptr<SaverRunner> fPreviewRunner;
	BMessage fState;
};

#endif
