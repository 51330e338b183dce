// Call it from one thread at a time, holding no lock of the panel's window; the panel's window
// runs on its own thread. The target gets the panel's message from that thread.
#ifndef KIT_FILE_PANEL_H
#define KIT_FILE_PANEL_H

#include <functional>

#include <EntryRef.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;
class BRefFilter;
class BWindow;
class FilePanelWindow;

enum file_panel_mode {
	B_OPEN_PANEL
};

// The kinds of entries a panel lets the user choose.
enum {
	B_FILE_NODE = 0x01,
	B_SYMLINK_NODE = 0x02,
	B_DIRECTORY_NODE = 0x04,
	B_ANY_NODE = 0x07
};

// A window in which the user picks files or folders to open. When the user confirms, the panel
// sends its message, with the chosen entries added under "refs", to its target.
class BFilePanel {
public:
	// The target defaults to the application; the message to B_REFS_RECEIVED; a null or empty
	// directory to the home folder; no node flavours to files only. The panel is created hidden.
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = NULL,
		const entry_ref* directory = NULL, uint32 nodeFlavors = 0,
		bool allowMultipleSelection = true, BMessage* message = NULL, BRefFilter* filter = NULL,
		bool modal = false, bool hideWhenDone = true);
	// Closes the panel's window, unless it closed with the application.
	virtual ~BFilePanel();

	BFilePanel(const BFilePanel&) = delete;
	BFilePanel& operator=(const BFilePanel&) = delete;

	// Shows the panel (in the folder it was left in) and brings it to the front.
	void Show();
	void Hide();
	bool IsShowing() const;

	BWindow* Window() const;
	BMessenger Messenger() const;
	file_panel_mode PanelMode() const;

	void SetTarget(BMessenger target);
	// Takes a copy.
	void SetMessage(BMessage* message);
	void SetPanelDirectory(const entry_ref* directory);
	void SetPanelDirectory(const char* directory);
	void GetPanelDirectory(entry_ref* directory) const;
	void SetHideWhenDone(bool hide);
	bool HidesWhenDone() const;
	// Reads the folder again.
	void Refresh();

private:
	// Runs the call with the window locked, unless the window has gone with the application.
	void WithWindow(const std::function<void()>& call) const;

	FilePanelWindow* fWindow;
	BMessenger fWindowMessenger;
	file_panel_mode fMode;
};

#endif
