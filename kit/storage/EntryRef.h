// A reference to a file system entry, held as its absolute path. A value type; not shared across
// threads without a copy.
#ifndef KIT_ENTRY_REF_H
#define KIT_ENTRY_REF_H

#include <string>

#include <SupportDefs.h>

struct entry_ref {
	entry_ref();
	// An absolute path; "." and ".." components and repeated slashes are folded away. A relative
	// or empty path gives an uninitialised reference.
	explicit entry_ref(const char* path);
	entry_ref(const entry_ref& other);
	entry_ref& operator=(const entry_ref& other);

	// The absolute path, or "" for an uninitialised reference.
	const char* Path() const { return fPath.c_str(); }
	bool IsValid() const { return !fPath.empty(); }
	status_t set_name(const char* newName);

	bool operator==(const entry_ref& other) const { return fPath == other.fPath; }
	bool operator!=(const entry_ref& other) const { return fPath != other.fPath; }

	// The leaf name, pointing into the reference's own storage; null when uninitialised.
	char* name;

private:
	void UpdateName();

	std::string fPath;
};

#endif
