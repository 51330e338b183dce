// The "Open Files.." panel of the program: where it opens, and where a choice arrives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include <Application.h>
#include <Entry.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "FileListView.h"
#include "FilePanelWindow.h"
#include "Preferences.h"
#include "ShellWindow.h"
#include "Tamblet.h"
#include "support/ProgramFixture.h"

namespace {

class OpenFilesTest : public ProgramFixture {
protected:
	// Searches the application's window list until WindowAt returns null past its end. The result
	// is null as long as no panel has been created.
	FilePanelWindow* Panel()
	{
		for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
			if (FilePanelWindow* panel = dynamic_cast<FilePanelWindow*>(window))
				return panel;
		}
		return nullptr;
	}

	// A hidden panel stays in the application's list, so its existence is not enough: the desktop
	// has to report it as visible.
	bool PanelShowing()
	{
		FilePanelWindow* panel = Panel();
		TestWindowInfo info;
		return panel != nullptr && desktop->GetWindowInfo(panel, &info) && info.visible;
	}

	// Call this once a panel exists, since the panel found is locked straight away.
	std::string PanelFolder()
	{
		std::string folder;
		Locked(Panel(), [&] { folder = Panel()->Directory(); });
		return folder;
	}

	std::string MakeFolder(const std::string& name)
	{
		std::string path = desktop->Home() + "/" + name;
		mkdir(path.c_str(), 0755);
		return path;
	}

	void CdTo(ShellWindow* shell, const std::string& folder)
	{
		Locked(shell, [&] { shell->WorkDirCheckSet(folder.c_str(), true); });
	}

	// Activation takes effect later, through the desktop, hence the wait. A request sent too early
	// could find another window active.
	void Activate(ShellWindow* shell)
	{
		Locked(shell, [&] { shell->Activate(true); });
		ASSERT_TRUE(WaitUntil([&] { return shell->IsActive(); }));
	}
};


TEST_F(OpenFilesTest, PanelOpensInTheFirstAskersFolderAndStaysWhereItWasLeft)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	app->PostMessage('nwin');
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	std::string first = MakeFolder("first");
	std::string second = MakeFolder("second");
	CdTo(ShellWindowAt(0), first);
	CdTo(ShellWindowAt(1), second);

	Activate(ShellWindowAt(0));
	PostAndSettle(ShellWindowAt(0), 'opfp');
	ASSERT_TRUE(WaitUntil([&] { return PanelShowing(); }));
	EXPECT_EQ(PanelFolder(), first);
	// Hiding keeps the panel object and its folder, which is what the second request is meant to
	// find again.
	Locked(Panel(), [&] { Panel()->Hide(); });

	Activate(ShellWindowAt(1));
	PostAndSettle(ShellWindowAt(1), 'opfp');
	ASSERT_TRUE(WaitUntil([&] { return PanelShowing(); }));
	// The second window works in another folder, so getting the first one back shows that the
	// asker's folder counts for the first opening alone.
	EXPECT_EQ(PanelFolder(), first) << "later requests show the panel where it was";
	// Each panel adds 1 and any other window 0. A sum of 1 shows that the second request reused
	// the panel.
	int32 panels = 0;
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++)
		panels += dynamic_cast<FilePanelWindow*>(window) != nullptr;
	EXPECT_EQ(panels, 1);
}


TEST_F(OpenFilesTest, FirstRequestWithoutAWorkDirOpensHome)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	// The request goes to the application and not through a shell window, so it brings no work
	// directory along.
	app->PostMessage('opfp');
	ASSERT_TRUE(WaitUntil([&] { return PanelShowing(); }));
	EXPECT_EQ(PanelFolder(), desktop->Home());
}


TEST_F(OpenFilesTest, ChoiceArrivesAsQuotedPathsInTheShellWindowThatAsked)
{
	WriteSettings();
	ASSERT_TRUE(StartProgram());
	app->PostMessage('nwin');
	ASSERT_TRUE(WaitUntil([&] { return CountShellWindows() == 2; }));
	std::string folder = MakeFolder("docs");
	for (const char* name : {"one two.txt", "three.txt"})
		std::ofstream(folder + "/" + name) << "x";
	// The second window asks, so that a choice delivered simply to the first window would be
	// noticed.
	ShellWindow* asker = ShellWindowAt(1);
	CdTo(asker, folder);
	Activate(asker);
	PostAndSettle(asker, 'opfp');
	ASSERT_TRUE(WaitUntil([&] { return PanelShowing(); }));

	// Both files, chosen with the keyboard while the panel is the active window.
	Locked(Panel(), [&] {
		// The files have to be listed as "one two.txt" at 0 and "three.txt" at 1. The true
		// argument adds the second to the selection instead of replacing the first.
		FileListView* list = static_cast<FileListView*>(Panel()->FindView("files"));
		list->Select(0);
		list->Select(1, true);
	});
	desktop->PressKey("\n", 0);
	// The text arrives and the panel hides as separate effects of the choice, so the wait covers
	// both.
	ASSERT_TRUE(WaitUntil([&] {
		return CommandText(asker).FindFirst("three.txt") >= 0 && !PanelShowing();
	})) << CommandText(asker).String();
	EXPECT_EQ(CommandText(asker),
		BString("\"") << folder.c_str() << "/one two.txt\" \"" << folder.c_str() << "/three.txt\"");
	EXPECT_NE(CommandText(ShellWindowAt(0)), CommandText(asker));
}

}
