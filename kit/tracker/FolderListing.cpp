/*
 * Reads a folder's entries and puts them in display order. Read() takes the type from the
 * directory itself and asks stat only where that leaves it open, then sorts with Before(), which
 * leaves names to CompareNames(). ReadDetails() works apart from the listing and fills in one
 * entry at a time.
 */
#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

bool
IsDigit(char c)
{
	return c >= '0' && c <= '9';
}


// Compares the digit runs starting at a[i] and b[j] by value, moving past both.
int
CompareNumbers(const std::string& a, size_t* i, const std::string& b, size_t* j)
{
	// Leading zeros carry no value: "007" and "7" both come down to "7" and compare equal here.
	while (*i < a.size() && a[*i] == '0')
		(*i)++;
	while (*j < b.size() && b[*j] == '0')
		(*j)++;
	size_t aStart = *i, bStart = *j;
	while (*i < a.size() && IsDigit(a[*i]))
		(*i)++;
	while (*j < b.size() && IsDigit(b[*j]))
		(*j)++;
	size_t aLength = *i - aStart, bLength = *j - bStart;
	// With the zeros gone, the longer run is the larger number, so "10" follows "9" by length
	// alone. No run is converted to an integer, so none can overflow.
	if (aLength != bLength)
		return aLength < bLength ? -1 : 1;
	return a.compare(aStart, aLength, b, bStart, bLength);
}

}


int
FolderListing::CompareNames(const std::string& a, const std::string& b)
{
	size_t i = 0, j = 0;
	while (i < a.size() && j < b.size()) {
		if (IsDigit(a[i]) && IsDigit(b[j])) {
			if (int order = CompareNumbers(a, &i, b, &j))
				return order;
			continue;
		}
		// The cast keeps bytes above 127, as in UTF-8 names, from reaching tolower as negative
		// values, which it does not accept.
		int left = std::tolower((unsigned char)a[i]);
		int right = std::tolower((unsigned char)b[j]);
		if (left != right)
			return left < right ? -1 : 1;
		i++;
		j++;
	}
	// One name is the beginning of the other here, and the shorter sorts first.
	if (i < a.size() || j < b.size())
		return i < a.size() ? 1 : -1;
	// Names equal but for case keep one order.
	return a.compare(b);
}


bool
FolderListing::Before(const FolderEntry& a, const FolderEntry& b)
{
	if (a.isFolder != b.isFolder)
		return a.isFolder;
	return CompareNames(a.name, b.name) < 0;
}


void
FolderListing::ReadDetails(const std::string& folder, FolderEntry* entry)
{
	struct stat info;
	std::string path = folder + "/" + entry->name;
	bool found = stat(path.c_str(), &info) == 0;
	entry->size = found ? info.st_size : -1;
	entry->modified = found ? info.st_mtime : 0;
	entry->detailed = true;
}


status_t
FolderListing::Read(const char* folder, bool showHidden)
{
	fEntries.clear();
	fError.clear();
	DIR* directory = opendir(folder);
	if (directory == NULL) {
		fError = std::strerror(errno);
		return B_ERROR;
	}
	int descriptor = dirfd(directory);
	while (dirent* item = readdir(directory)) {
		const char* name = item->d_name;
		if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
			continue;
		if (name[0] == '.' && !showHidden)
			continue;
		FolderEntry entry{name, item->d_type == DT_DIR, false, 0, 0};
		// A link counts as what it points to, a broken one as a file; only stat tells.
		if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
			// This stat also yields size and date, so the entry is marked detailed at once.
			struct stat info;
			if (fstatat(descriptor, name, &info, 0) == 0)
				entry = {name, S_ISDIR(info.st_mode), true, info.st_size, info.st_mtime};
		}
		fEntries.push_back(std::move(entry));
	}
	closedir(directory);
	std::sort(fEntries.begin(), fEntries.end(), Before);
	return B_OK;
}
