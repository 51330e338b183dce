/*
 * Turns the path into a URI and has GIO launch its default handler, releasing the GLib objects on
 * success and on failure.
 */
#include "DesktopOpener.h"

#include <cstdio>

#include <gio/gio.h>

status_t DesktopOpener::Open(const char* path)
{
	GFile* file = g_file_new_for_commandline_arg(path);
	char* uri = g_file_get_uri(file);
	g_object_unref(file);
	GError* error = NULL;
	const gboolean opened = g_app_info_launch_default_for_uri(uri, NULL, &error);
	g_free(uri);
	if (opened)
		return B_OK;
	fprintf(stderr, "Tracker: cannot open %s: %s\n", path, error->message);
	g_error_free(error);
	return B_ERROR;
}
