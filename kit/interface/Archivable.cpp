/*
 * Keeps one table from class names to factory functions and uses it to turn a message back into an
 * object. Classes are entered through RegisterClass; instantiate_object looks up the archive's
 * "class" string and calls the function it finds. A mutex guards the table.
 */
#include "Archivable.h"

#include <map>
#include <mutex>
#include <string>

#include <Message.h>

namespace {

struct ClassRegistry {
	std::mutex lock;
	std::map<std::string, instantiation_func> functions;
};

ClassRegistry&
Registry()
{
	// Built on first use, so a RegisterClass call from another file's static initializer finds the
	// map ready whatever the initialization order.
	static ClassRegistry registry;
	return registry;
}

}


BArchivable::BArchivable()
{
}


BArchivable::BArchivable(BMessage*)
{
}


BArchivable::~BArchivable()
{
}


status_t
BArchivable::Archive(BMessage* archive, bool) const
{
	return archive != NULL ? B_OK : B_BAD_VALUE;
}


BArchivable*
BArchivable::Instantiate(BMessage*)
{
	return NULL;
}


void
BArchivable::RegisterClass(const char* className, instantiation_func function)
{
	ClassRegistry& registry = Registry();
	std::lock_guard<std::mutex> guard(registry.lock);
	// Registering a name again replaces its earlier function.
	registry.functions[className] = function;
}


BArchivable*
instantiate_object(BMessage* archive)
{
	const char* className = NULL;
	if (archive == NULL || archive->FindString("class", &className) != B_OK)
		return NULL;
	instantiation_func function = NULL;
	{
		ClassRegistry& registry = Registry();
		// Released before the factory runs, so a factory may itself instantiate or register
		// classes without deadlock.
		std::lock_guard<std::mutex> guard(registry.lock);
		auto found = registry.functions.find(className);
		if (found != registry.functions.end())
			function = found->second;
	}
	return function != NULL ? function(archive) : NULL;
}


bool
validate_instantiation(BMessage* archive, const char* className)
{
	if (archive == NULL || className == NULL)
		return false;
	const char* name = NULL;
	for (int32 index = 0; archive->FindString("class", index, &name) == B_OK; index++) {
		if (std::string(name) == className)
			return true;
	}
	return false;
}
