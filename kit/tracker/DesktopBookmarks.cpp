/*
 * Turns the GTK bookmarks file into labelled local paths: Read picks the file from the
 * environment, hands each line to Parse and keeps those it accepts.
 */
#include "DesktopBookmarks.h"

#include <cstdlib>
#include <fstream>

#include <glib.h>

namespace {

std::string
BookmarksFile(const char* folder, const char* relative)
{
	const char* base = std::getenv(folder);
	if (base == NULL || base[0] == '\0')
		return std::string();
	return std::string(base) + relative;
}

}


bool
DesktopBookmarks::Parse(const std::string& line, Bookmark* bookmark)
{
	size_t blank = line.find(' ');
	std::string uri = line.substr(0, blank);
	gchar* path = g_filename_from_uri(uri.c_str(), NULL, NULL);
	if (path == NULL)
		return false;
	bookmark->path = path;
	g_free(path);
	if (blank != std::string::npos && blank + 1 < line.size())
		bookmark->label = line.substr(blank + 1);
	else {
		size_t slash = bookmark->path.find_last_of('/');
		// A path ending in a slash, such as "/", has no last name, so the whole path is the label.
		bookmark->label = slash == std::string::npos || slash + 1 == bookmark->path.size()
			? bookmark->path : bookmark->path.substr(slash + 1);
	}
	return true;
}


std::vector<DesktopBookmarks::Bookmark>
DesktopBookmarks::Read()
{
	std::string config = BookmarksFile("XDG_CONFIG_HOME", "/gtk-3.0/bookmarks");
	if (config.empty())
		config = BookmarksFile("HOME", "/.config/gtk-3.0/bookmarks");
	std::ifstream file(config);
	if (!file)
		file.open(BookmarksFile("HOME", "/.gtk-bookmarks"));
	std::vector<Bookmark> bookmarks;
	std::string line;
	while (std::getline(file, line)) {
		Bookmark bookmark;
		if (Parse(line, &bookmark))
			bookmarks.push_back(bookmark);
	}
	return bookmarks;
}
