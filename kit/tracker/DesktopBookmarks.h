// Read on the panel's window thread.
#ifndef KIT_DESKTOP_BOOKMARKS_H
#define KIT_DESKTOP_BOOKMARKS_H

#include <string>
#include <vector>

// The folders the user bookmarked in the desktop's file choosers and file manager: the GTK
// bookmarks file ($XDG_CONFIG_HOME/gtk-3.0/bookmarks, else ~/.gtk-bookmarks).
class DesktopBookmarks {
public:
	struct Bookmark {
		std::string label;
		std::string path;
	};

	// Local folders only, in the file's order; a line without a label is labelled with the
	// folder's name. A missing file gives none.
	static std::vector<Bookmark> Read();
	// One line of the file ("file:///path Label"); false for lines that name no local folder.
	static bool Parse(const std::string& line, Bookmark* bookmark);
};

#endif
