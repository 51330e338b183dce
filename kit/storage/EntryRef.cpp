/*
 * Keeps a file system reference as a folded absolute path, with name pointing at the leaf inside
 * that same string. Each change to fPath is followed by UpdateName, since the string's storage may
 * move and leave name dangling.
 */
#include <EntryRef.h>

#include <vector>

namespace {

// Folds "//", "/./" and "/../" so that equal entries give equal references.
std::string
NormalizedPath(const char* path)
{
	if (path == nullptr || path[0] != '/')
		return std::string();
	std::vector<std::string> parts;
	std::string part;
	// The terminator ends a part just as a slash does, so the last one is handled too.
	// "/a//b/./../c" keeps a, drops b at "..", adds c and gives "/a/c"; ".." at the root has no
	// effect.
	for (const char* c = path;; c++) {
		if (*c == '/' || *c == '\0') {
			if (part == "..") {
				if (!parts.empty())
					parts.pop_back();
			} else if (!part.empty() && part != ".") {
				parts.push_back(part);
			}
			part.clear();
			if (*c == '\0')
				break;
		} else {
			part += *c;
		}
	}
	std::string result;
	for (const std::string& p : parts)
		result += "/" + p;
	return result.empty() ? std::string("/") : result;
}

} // namespace

entry_ref::entry_ref()
	:
	name(nullptr)
{
}

entry_ref::entry_ref(const char* path)
	:
	name(nullptr),
	fPath(NormalizedPath(path))
{
	UpdateName();
}

entry_ref::entry_ref(const entry_ref& other)
	:
	name(nullptr),
	fPath(other.fPath)
{
	// A copied pointer would still refer to the other reference's storage.
	UpdateName();
}

entry_ref&
entry_ref::operator=(const entry_ref& other)
{
	if (this != &other) {
		fPath = other.fPath;
		UpdateName();
	}
	return *this;
}

status_t
entry_ref::set_name(const char* newName)
{
	if (!IsValid() || newName == nullptr || newName[0] == '\0'
		|| std::string(newName).find('/') != std::string::npos)
		return B_BAD_VALUE;
	std::string::size_type slash = fPath.rfind('/');
	std::string parent = fPath.substr(0, slash);
	fPath = parent + "/" + newName;
	UpdateName();
	return B_OK;
}

void
entry_ref::UpdateName()
{
	if (fPath.empty()) {
		name = nullptr;
		return;
	}
	std::string::size_type slash = fPath.rfind('/');
	// In "/a/b" name starts at 3; for "/" alone it points at the slash.
	name = fPath.data() + (fPath.size() == 1 ? 0 : slash + 1);
}
