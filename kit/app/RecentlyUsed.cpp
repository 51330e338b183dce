#include "RecentlyUsed.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <FindDirectory.h>
#include <Path.h>

#include "AppRegistry.h"
#include "DesktopLauncher.h"
#include "RunningExecutable.h"

namespace {

// The program that uses the entry, by its executable's path.
std::string UsingProgram(const std::string& appSignature)
{
	std::string executable;
	uint32 flags;
	if (!appSignature.empty()
		&& AppRegistry::Find(appSignature.c_str(), &executable, &flags) == B_OK)
		return executable;
	return RunningExecutable::Path();
}

// A folder's type needs no content sniffing, and leaving GIO out of it spares a program that
// only records its work folder the set-up of GIO's file system layer.
std::string EntryType(const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return std::string();
	if (S_ISDIR(info.st_mode))
		return "inode/directory";
	return DesktopLauncher::ContentType(path.c_str());
}

// A list that exists but does not parse is someone's data: it is never replaced.
bool Load(GBookmarkFile* bookmarks, const std::string& path)
{
	GError* error = NULL;
	if (g_bookmark_file_load_from_file(bookmarks, path.c_str(), &error))
		return true;
	const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
	g_error_free(error);
	return missing;
}

void Record(GBookmarkFile* bookmarks, const char* uri, const std::string& type,
	const std::string& program)
{
	g_bookmark_file_set_mime_type(bookmarks, uri, type.c_str());
	g_bookmark_file_set_is_private(bookmarks, uri, FALSE);
	char* name = g_path_get_basename(program.c_str());
	char* quoted = g_shell_quote(program.c_str());
	char* exec = g_strconcat(quoted, " %u", NULL);
	g_bookmark_file_add_application(bookmarks, uri, name, exec);
	g_free(exec);
	g_free(quoted);
	g_free(name);
}

} // namespace

std::string RecentlyUsed::Path()
{
	BPath folder;
	if (find_directory(B_USER_DATA_DIRECTORY, &folder) != B_OK)
		return std::string();
	return std::string(folder.Path()) + "/recently-used.xbel";
}

RecentListQueue& RecentlyUsed::Queue()
{
	static RecentListQueue queue([](const RecentListQueue::Entry& entry) {
		Write(entry.path, entry.appSignature);
	});
	return queue;
}

void RecentlyUsed::Add(const entry_ref& entry, const char* appSignature)
{
	if (entry.IsValid())
		Queue().Push({entry.Path(), appSignature != NULL ? appSignature : ""});
}

void RecentlyUsed::Flush()
{
	Queue().Flush();
}

void RecentlyUsed::Write(const std::string& entry, const std::string& appSignature)
{
	const std::string type = EntryType(entry);
	const std::string path = Path();
	BPath folder;
	if (type.empty() || path.empty()
		|| find_directory(B_USER_DATA_DIRECTORY, &folder, true) != B_OK)
		return;
	char* uri = g_filename_to_uri(entry.c_str(), NULL, NULL);
	if (uri == NULL)
		return;
	GBookmarkFile* bookmarks = g_bookmark_file_new();
	if (Load(bookmarks, path)) {
		Record(bookmarks, uri, type, UsingProgram(appSignature));
		// Written whole to a temporary file and renamed over the old list.
		g_bookmark_file_to_file(bookmarks, path.c_str(), NULL);
	}
	g_bookmark_file_free(bookmarks);
	g_free(uri);
}
