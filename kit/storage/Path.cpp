/*
 * Builds absolute paths as text and pairs them with a status that decides whether the text may be
 * read. SetTo clears the object, joins path and leaf, folds the result and stores it only when
 * every step has succeeded. Append and GetParent go through SetTo again, so their results are
 * folded the same way.
 */
#include <Path.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include <StorageDefs.h>

BPath::BPath()
	:
	fStatus(B_NO_INIT)
{
}

BPath::BPath(const char* path, const char* leaf, bool normalize)
	:
	fStatus(B_NO_INIT)
{
	SetTo(path, leaf, normalize);
}

BPath::BPath(const entry_ref* ref)
	:
	fStatus(B_NO_INIT)
{
	SetTo(ref);
}

status_t
BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	if (leaf != nullptr && leaf[0] == '/')
		return fStatus = B_BAD_VALUE;

	std::string full = path;
	if (full[0] != '/') {
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) == nullptr)
			return fStatus = status_from_errno(errno);
		full = std::string(cwd) + "/" + full;
	}
	if (leaf != nullptr && leaf[0] != '\0')
		full.append("/").append(leaf);
	// Folding comes before any link is resolved, so "/a/link/.." becomes "/a" whatever the link
	// points to. It also removes trailing slashes, which the search for the last slash below
	// relies on.
	full = Folded(full);

	if (normalize && full != "/") {
		std::string::size_type slash = full.rfind('/');
		std::string folder = slash == 0 ? std::string("/") : full.substr(0, slash);
		char resolved[PATH_MAX];
		// Only the folder is resolved: the last component need not exist, and if it is a link it
		// stays one.
		if (realpath(folder.c_str(), resolved) == nullptr)
			return fStatus = status_from_errno(errno);
		std::string base = resolved;
		// A resolved root is dropped because the rest starts with a slash: "/tmp" gives "" +
		// "/tmp", not "//tmp".
		full = (base == "/" ? std::string() : base) + full.substr(slash);
	}
	fPath = full;
	return fStatus = B_OK;
}

status_t
BPath::SetTo(const entry_ref* ref)
{
	Unset();
	if (ref == nullptr || !ref->IsValid())
		return fStatus = B_BAD_VALUE;
	fPath = ref->Path();
	return fStatus = B_OK;
}

void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	if (path[0] == '\0')
		return B_OK;
	// The new path is built in a separate object, so a failure leaves this one unchanged.
	BPath appended(fPath.c_str(), path, normalize);
	if (appended.InitCheck() != B_OK)
		return appended.InitCheck();
	*this = appended;
	return B_OK;
}

const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	// For the root this is an empty string, not null.
	return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t
BPath::GetParent(BPath* parent) const
{
	if (parent == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/") {
		parent->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	std::string::size_type slash = fPath.rfind('/');
	// The copy made by substr lives until SetTo returns, so parent may be this same object
	// although SetTo clears fPath first.
	return parent->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}

bool
BPath::operator==(const BPath& other) const
{
	return fStatus == other.fStatus && fPath == other.fPath;
}

bool
BPath::operator==(const char* path) const
{
	// A null path equals an object without a valid path, matching what Path() returns for it.
	if (path == nullptr)
		return fStatus != B_OK;
	return fStatus == B_OK && fPath == path;
}

// Lexical folding only: ".." of the root stays at the root, as the file system treats it.
std::string
BPath::Folded(const std::string& absolute)
{
	std::vector<std::string> parts;
	std::string::size_type start = 0;
	// For "/a/./b//../c" the parts go a, then a b, then a, then a c, giving "/a/c".
	while (start <= absolute.size()) {
		std::string::size_type end = absolute.find('/', start);
		if (end == std::string::npos)
			end = absolute.size();
		std::string part = absolute.substr(start, end - start);
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		start = end + 1;
	}
	std::string result;
	for (const std::string& part : parts)
		result.append("/").append(part);
	return result.empty() ? std::string("/") : result;
}
