/*
 * Turns a type or a document into the GIO application associated with it and launches that
 * application with a list of URIs. A type first passes through the scheme table, while a
 * document's type comes from GIO and is used as it is. A launch message is reduced to its argument
 * strings, and then all three launch calls end in Start, which converts absolute paths to file
 * URIs and collects the process id. GIO's objects and strings are held in unique_ptrs or released
 * by hand on each path.
 */
#include "DesktopLauncher.h"

#include <memory>
#include <strings.h>

#include <gio/gio.h>

#include <AppDefs.h>
#include <Message.h>

namespace {

struct SchemeType {
	const char* type;
	const char* desktopType;
};

// "application/URL: telnet" is how some of the platform's programs name the telnet type.
const SchemeType kSchemeTypes[] = {
	{"application/x-vnd.Be.URL.http", "x-scheme-handler/http"},
	{"application/x-vnd.Be.URL.https", "x-scheme-handler/https"},
	{"application/x-vnd.Be.URL.ftp", "x-scheme-handler/ftp"},
	{"application/x-vnd.Be.URL.rtsp", "x-scheme-handler/rtsp"},
	{"application/x-vnd.Be.URL.news", "x-scheme-handler/news"},
	{"application/x-vnd.Be.URL.telnet", "x-scheme-handler/telnet"},
	{"application/URL: telnet", "x-scheme-handler/telnet"},
	{"text/x-email", "x-scheme-handler/mailto"},
};

struct ObjectRelease {
	void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, ObjectRelease>;

struct StringRelease {
	void operator()(char* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<char, StringRelease>;

AppInfo PreferredApp(const std::string& desktopType)
{
	return AppInfo(g_app_info_get_default_for_type(desktopType.c_str(), FALSE));
}

std::string AsUri(const std::string& argument)
{
	// Anything not starting with a slash passes unchanged. "/tmp/a b" becomes a file URI with the
	// space escaped as %20; if the conversion fails, the path itself is used.
	if (argument.empty() || argument[0] != '/')
		return argument;
	OwnedText uri(g_filename_to_uri(argument.c_str(), NULL, NULL));
	return uri ? std::string(uri.get()) : argument;
}

// Handler for the context's "launched" signal. When the platform data has no "pid" entry, the
// caller's value stays as it was.
void RememberProcess(GAppLaunchContext*, GAppInfo*, GVariant* platformData, gpointer team)
{
	gint32 pid = -1;
	if (g_variant_lookup(platformData, "pid", "i", &pid))
		*static_cast<team_id*>(team) = pid;
}

// GIO hands each URI over as one argument and starts the program without a shell, in a
// process that is not our child.
status_t Start(GAppInfo* app, const std::vector<std::string>& args, team_id* team)
{
	std::vector<std::string> uris;
	GList* list = NULL;
	// All strings are stored before the list points into them: a growing vector may move its
	// elements and leave earlier pointers dangling.
	for (const std::string& argument : args)
		uris.push_back(AsUri(argument));
	// Prepending in reverse keeps the order without walking the list each time: for a, b it adds
	// b, then a, giving a, b.
	for (auto each = uris.rbegin(); each != uris.rend(); ++each)
		list = g_list_prepend(list, each->data());
	GAppLaunchContext* context = g_app_launch_context_new();
	// Stays -1 when no process id was reported, and the launch still counts as B_OK.
	team_id started = -1;
	g_signal_connect(context, "launched", G_CALLBACK(RememberProcess), &started);
	GError* error = NULL;
	const gboolean launched = g_app_info_launch_uris(app, list, context, &error);
	g_object_unref(context);
	// Frees the list's nodes alone; the texts belong to uris.
	g_list_free(list);
	if (!launched) {
		g_clear_error(&error);
		return B_LAUNCH_FAILED;
	}
	if (team != NULL)
		*team = started;
	return B_OK;
}

status_t MessageArguments(const BMessage* message, std::vector<std::string>* args)
{
	if (message == NULL)
		return B_OK;
	if (message->what != B_ARGV_RECEIVED)
		return B_BAD_VALUE;
	const char* argument = NULL;
	// Index 0, by convention the program's own name, is skipped: "argv" of prog, x, y yields x, y.
	// The loop ends at the first index without a string.
	for (int32 index = 1; message->FindString("argv", index, &argument) == B_OK; index++)
		args->push_back(argument);
	return B_OK;
}

} // namespace

std::string DesktopLauncher::DesktopType(const char* type)
{
	// The match ignores case, and a type not in the table is returned unchanged.
	for (const SchemeType& each : kSchemeTypes) {
		if (strcasecmp(each.type, type) == 0)
			return each.desktopType;
	}
	return type;
}

std::string DesktopLauncher::ContentType(const char* path)
{
	GFile* file = g_file_new_for_path(path);
	GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
		G_FILE_QUERY_INFO_NONE, NULL, NULL);
	g_object_unref(file);
	if (info == NULL)
		return std::string();
	const char* type = g_file_info_get_content_type(info);
	std::string result = type != NULL ? type : "";
	g_object_unref(info);
	return result;
}

status_t DesktopLauncher::LaunchArguments(const char* type, const std::vector<std::string>& args,
	team_id* team)
{
	AppInfo app = PreferredApp(DesktopType(type));
	if (!app)
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	return Start(app.get(), args, team);
}

status_t DesktopLauncher::LaunchMessage(const char* type, const BMessage* message,
	team_id* team)
{
	// The application is looked up before the message is examined, so a missing association is
	// reported even when the message is unusable too.
	AppInfo app = PreferredApp(DesktopType(type));
	if (!app)
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	std::vector<std::string> args;
	if (MessageArguments(message, &args) != B_OK)
		return B_BAD_VALUE;
	return Start(app.get(), args, team);
}

status_t DesktopLauncher::LaunchDocument(const char* path, const BMessage* message,
	team_id* team)
{
	const std::string type = ContentType(path);
	if (type.empty())
		return B_ENTRY_NOT_FOUND;
	AppInfo app = PreferredApp(type);
	if (!app)
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	std::vector<std::string> args;
	if (MessageArguments(message, &args) != B_OK)
		return B_BAD_VALUE;
	// The document comes before the message's arguments: path /tmp/a with "argv" of prog, x
	// launches with /tmp/a, x.
	args.insert(args.begin(), path);
	return Start(app.get(), args, team);
}
