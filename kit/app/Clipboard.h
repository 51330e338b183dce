// A clipboard may be used from any thread: Lock it, read or change Data(), Commit or Revert, then
// Unlock. Every BClipboard of the same name shares one store in the process; the "system" one
// (be_clipboard) is the desktop's clipboard once the display server has installed its link.
#ifndef KIT_CLIPBOARD_H
#define KIT_CLIPBOARD_H

#include <memory>
#include <string>

#include <Locker.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;

class BClipboard {
public:
	// Reads and writes of the desktop's clipboard. Each field of the message is named after a
	// MIME type and holds B_MIME_TYPE data ("text/plain": UTF-8 text, no terminating null).
	typedef status_t (*system_reader)(BMessage* data);
	typedef status_t (*system_writer)(const BMessage& data);

	explicit BClipboard(const char* name, bool transient = false);
	virtual ~BClipboard();

	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	const char* Name() const;

	// Lock takes what the store holds now into Data(); false only when the clipboard is broken.
	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// Empties Data(); the store keeps its content until Commit.
	status_t Clear();
	// Hands Data() to the store (for the system clipboard: to the desktop).
	status_t Commit();
	// Takes the store's content into Data() again, dropping changes made since Lock.
	status_t Revert();

	// The clipboard's data; valid while the clipboard is locked.
	BMessage* Data() const;
	BMessenger DataSource() const;

	// How many commits the store has seen, and how many it had seen at this object's last Lock.
	uint32 LocalCount() const;
	uint32 SystemCount() const;

	// Kit-internal: the display server routes the system clipboard to the desktop's.
	static void _SetSystemLink(system_reader reader, system_writer writer);

private:
	struct Store;

	static std::shared_ptr<Store> StoreNamed(const std::string& name);
	status_t Load();

	std::string fName;
	std::shared_ptr<Store> fStore;
	std::unique_ptr<BMessage> fData;
	BLocker fLock;
	uint32 fLocalCount;
};

extern BClipboard* be_clipboard;

#endif
