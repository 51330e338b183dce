/*
 * Each clipboard object edits a private copy, fData, of a store that it shares with the other
 * objects of its name. The outermost Lock loads the store into the copy, Commit writes the copy
 * back and raises the store's count, and Revert loads it again. For the system clipboard, loading
 * first asks the installed reader and committing first calls the installed writer. The link's
 * mutex is released before the store's is taken, so the two are not nested.
 */
#include "Clipboard.h"

#include <map>
#include <mutex>

#include <AppDefs.h>
#include <Message.h>

// What every BClipboard of one name shares: the committed data and the count of commits.
struct BClipboard::Store {
	std::mutex lock;
	BMessage data;
	uint32 count = 0;
};

namespace {

const char* const kSystemName = "system";

struct SystemLink {
	std::mutex lock;
	BClipboard::system_reader reader = NULL;
	BClipboard::system_writer writer = NULL;
};

SystemLink&
TheSystemLink()
{
	// A function-local static is built on first use, so the link is ready even for calls made
	// while other globals are still being initialized.
	static SystemLink link;
	return link;
}

bool
IsSystem(const std::string& name)
{
	return name == kSystemName;
}

}


std::shared_ptr<BClipboard::Store>
BClipboard::StoreNamed(const std::string& name)
{
	static std::mutex lock;
	static std::map<std::string, std::weak_ptr<BClipboard::Store>> stores;
	std::lock_guard<std::mutex> guard(lock);
	// The map holds weak pointers, so a store lives only as long as something shares it. A new or
	// expired name gives null here and gets a fresh store with count 0.
	std::shared_ptr<BClipboard::Store> store = stores[name].lock();
	if (store == NULL) {
		store = std::make_shared<BClipboard::Store>();
		stores[name] = store;
	}
	return store;
}


// A null name selects the system clipboard. fStore is initialized from fName, so fName must stay
// declared before it.
BClipboard::BClipboard(const char* name, bool)
	:
	fName(name != NULL ? name : kSystemName),
	fStore(StoreNamed(fName)),
	fData(new BMessage(B_SIMPLE_DATA)),
	fLock("clipboard"),
	fLocalCount(0)
{
}


BClipboard::~BClipboard()
{
}


void
BClipboard::_SetSystemLink(system_reader reader, system_writer writer)
{
	SystemLink& link = TheSystemLink();
	std::lock_guard<std::mutex> guard(link.lock);
	link.reader = reader;
	link.writer = writer;
}


const char*
BClipboard::Name() const
{
	return fName.c_str();
}


bool
BClipboard::Lock()
{
	if (!fLock.Lock())
		return false;
	// A nested Lock must not load, or it would overwrite changes made to Data() since the outer
	// one.
	if (fLock.CountLocks() == 1)
		Load();
	return true;
}


void
BClipboard::Unlock()
{
	fLock.Unlock();
}


bool
BClipboard::IsLocked() const
{
	return fLock.IsLocked();
}


status_t
BClipboard::Clear()
{
	if (!fLock.IsLocked())
		return B_NOT_ALLOWED;
	fData->MakeEmpty();
	return B_OK;
}


status_t
BClipboard::Commit()
{
	if (!fLock.IsLocked())
		return B_NOT_ALLOWED;
	status_t status = B_OK;
	if (IsSystem(fName)) {
		SystemLink& link = TheSystemLink();
		std::lock_guard<std::mutex> guard(link.lock);
		if (link.writer != NULL)
			status = link.writer(*fData);
	}
	// The store takes the data even when the writer failed; the caller still gets the writer's
	// status.
	std::lock_guard<std::mutex> guard(fStore->lock);
	fStore->data = *fData;
	// With the store's count at 4, both counts become 5 here; other clipboards of this name keep
	// their local count until they next load.
	fLocalCount = ++fStore->count;
	return status;
}


status_t
BClipboard::Revert()
{
	if (!fLock.IsLocked())
		return B_NOT_ALLOWED;
	return Load();
}


// The desktop's clipboard may have changed under us (a copy in another program), so the system
// clipboard reads it afresh; a failed read keeps what this process committed last.
status_t
BClipboard::Load()
{
	BMessage fresh;
	bool fromDesktop = false;
	if (IsSystem(fName)) {
		SystemLink& link = TheSystemLink();
		std::lock_guard<std::mutex> guard(link.lock);
		fromDesktop = link.reader != NULL && link.reader(&fresh) == B_OK;
	}
	std::lock_guard<std::mutex> guard(fStore->lock);
	// Content read from the desktop replaces the store's without raising its count, which follows
	// commits alone.
	if (fromDesktop)
		fStore->data = fresh;
	*fData = fStore->data;
	fData->what = B_SIMPLE_DATA;
	fLocalCount = fStore->count;
	return B_OK;
}


BMessage*
BClipboard::Data() const
{
	return fLock.IsLocked() ? fData.get() : NULL;
}


BMessenger
BClipboard::DataSource() const
{
	return BMessenger();
}


uint32
BClipboard::LocalCount() const
{
	return fLocalCount;
}


uint32
BClipboard::SystemCount() const
{
	std::lock_guard<std::mutex> guard(fStore->lock);
	return fStore->count;
}


BClipboard* be_clipboard = new BClipboard(kSystemName);
