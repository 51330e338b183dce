/*
 * Looks up a ranked list of desktop ids among the applications GIO knows and launches the first
 * match without files. Installed returns a pointer borrowed from the list, so the list has to
 * outlive the launch and the error message.
 */
#include "FileSearch.h"

#include <cstdio>
#include <cstring>

#include <gio/gio.h>

namespace {

// Desktop file ids of search programs, the one most at home on a desktop first.
const char* const kSearchPrograms[] = {
	"org.xfce.Catfish.desktop",
	"catfish.desktop",
	"org.gnome.Tracker3.Needle.desktop",
	"gnome-search-tool.desktop",
	"mate-search-tool.desktop",
	"org.kde.kfind.desktop",
	"searchmonkey.desktop",
};

GAppInfo* Installed(GList* all, const char* id)
{
	for (GList* each = all; each != NULL; each = each->next) {
		GAppInfo* app = G_APP_INFO(each->data);
		const char* appId = g_app_info_get_id(app);
		// GIO gives a NULL id for an application without a desktop file, and strcmp must not get
		// one.
		if (appId != NULL && strcmp(appId, id) == 0)
			return app;
	}
	return NULL;
}

} // namespace

status_t FileSearch::Open()
{
	GList* all = g_app_info_get_all();
	GAppInfo* search = NULL;
	for (const char* id : kSearchPrograms) {
		if ((search = Installed(all, id)) != NULL)
			break;
	}
	status_t status = B_OK;
	GError* error = NULL;
	if (search == NULL) {
		fprintf(stderr, "Tracker: no file search program is installed\n");
		status = B_ENTRY_NOT_FOUND;
	} else if (!g_app_info_launch(search, NULL, NULL, &error)) {
		fprintf(stderr, "Tracker: cannot start %s: %s\n", g_app_info_get_id(search),
			error->message);
		g_error_free(error);
		status = B_ERROR;
	}
	// This releases search too, so it comes last.
	g_list_free_full(all, g_object_unref);
	return status;
}
