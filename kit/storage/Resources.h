// The typed resources compiled into a binary (or held in a resource file), read once when set.
// Reading a set object is safe from any thread; SetTo and Unset are not.
#ifndef KIT_RESOURCES_H
#define KIT_RESOURCES_H

#include <vector>

#include <ResourceBlob.h>
#include <SupportDefs.h>

class BFile;

class BResources {
public:
	BResources();
	// clobber is accepted for its callers' sake; resources are only read here.
	explicit BResources(BFile* file, bool clobber = false);
	BResources(const BResources&) = delete;
	BResources& operator=(const BResources&) = delete;

	// Reads the resources of an ELF binary (its ".kitrsrc" section; one without it has none) or
	// of a file holding compiled resources alone. B_BAD_DATA for any other file or for a
	// damaged section.
	status_t SetTo(BFile* file, bool clobber = false);
	status_t SetTo(const char* path);
	void Unset();
	status_t InitCheck() const { return fStatus; }

	// The resources of the program that runs, read from /proc/self/exe at the first call. Owned
	// by the kit and never deleted; check InitCheck.
	static const BResources* ForRunningExecutable();

	// The data stays owned by this object and valid until it is set again or deleted. Null when
	// no such resource is there.
	const void* LoadResource(type_code type, int32 id, size_t* outSize) const;
	const void* LoadResource(type_code type, const char* name, size_t* outSize) const;

	bool HasResource(type_code type, int32 id) const;
	bool HasResource(type_code type, const char* name) const;

	int32 CountResources() const;
	// Any out pointer may be null. Names point into this object.
	bool GetResourceInfo(int32 byIndex, type_code* typeFound, int32* idFound,
		const char** nameFound, size_t* lengthFound) const;
	bool GetResourceInfo(type_code byType, int32 andIndex, int32* idFound,
		const char** nameFound, size_t* lengthFound) const;
	bool GetResourceInfo(type_code byType, int32 andId, const char** nameFound,
		size_t* lengthFound) const;
	bool GetResourceInfo(type_code byType, const char* andName, int32* idFound,
		size_t* lengthFound) const;

	// Copies up to length bytes from offset; the count copied or B_ENTRY_NOT_FOUND.
	ssize_t ReadResource(type_code type, int32 id, void* data, off_t offset,
		size_t length) const;

private:
	const resource_item* Find(type_code type, int32 id) const;
	const resource_item* Find(type_code type, const char* name) const;

	std::vector<resource_item> fItems;
	status_t fStatus;
};

#endif
