#include "SaverModule.h"

#include <atomic>
#include <dlfcn.h>

#include <Message.h>
#include <Path.h>

namespace {

// Images count from 1, in the order the host loads them.
std::atomic<image_id> sNextImage{1};

} // namespace


std::unique_ptr<SaverModule>
SaverModule::Load(const char* path, BString* error)
{
	void* image = dlopen(path, RTLD_NOW | RTLD_LOCAL);
	if (image == NULL) {
		error->SetTo(dlerror());
		return nullptr;
	}
	auto entry = reinterpret_cast<instantiate_screen_saver_func>(
		dlsym(image, "instantiate_screen_saver"));
	if (entry == NULL) {
		error->SetTo(path);
		error->Append(" exports no instantiate_screen_saver");
		dlclose(image);
		return nullptr;
	}
	return std::make_unique<SaverModule>(BPath(path).Leaf(), entry, sNextImage.fetch_add(1));
}


SaverModule::SaverModule(const char* name, instantiate_screen_saver_func entry, image_id id)
	:
	fName(name),
	fEntry(entry),
	fImage(id)
{
}


// The module gets a copy: what it does to the message stays its own.
std::unique_ptr<BScreenSaver>
SaverModule::Instantiate(const BMessage& state) const
{
	BMessage copy(state);
	std::unique_ptr<BScreenSaver> saver(fEntry(&copy, fImage));
	if (saver != nullptr && saver->InitCheck() != B_OK)
		saver.reset();
	return saver;
}
