#include "support/BackendFixture.h"

#include <AppDefs.h>
#include <EntryRef.h>
#include <KeyCodes.h>
#include <XdndTarget.h>

#include "RunningExecutable.h"

namespace {

typedef BackendTest<false> X11DropTest;

// Masked out of the reported modifiers, so that the state of the lock keys does not decide the
// result.
constexpr uint32 kLocks = B_CAPS_LOCK | B_NUM_LOCK | B_SCROLL_LOCK;

// The helper program is built into tests/x11/ of the build folder, beside bin/ with this test.
std::string DragSource()
{
	return RunningExecutable::Folder() + "/../tests/x11/xdnd_drag_source";
}

std::vector<std::string> Refs(const BMessage& message)
{
	std::vector<std::string> paths;
	entry_ref ref;
	// FindRef fails at the first index past the end, so a message without refs gives an empty
	// list.
	for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++)
		paths.push_back(ref.Path());
	return paths;
}

}

TEST_F(X11DropTest, DroppedFilesArriveAsRefsWithPointAndModifiers)
{
	struct Case {
		const char* name;
		std::vector<std::string> held;
		std::string uris;
		std::vector<std::string> paths;
		uint32 modifiers;
	};
	const Case cases[] = {
		{"two files, nothing held", {}, "file:///tmp/a%20b.txt\r\nfile:///home/user/caf%C3%A9\r\n",
			{"/tmp/a b.txt", "/home/user/caf\xc3\xa9"}, 0},
		{"left Control held", {"Control_L"}, "file:///tmp/x\r\n", {"/tmp/x"},
			B_CONTROL_KEY | B_LEFT_CONTROL_KEY},
		{"right Control apart from left", {"Control_R"}, "file:///tmp/x\r\n", {"/tmp/x"},
			B_CONTROL_KEY | B_RIGHT_CONTROL_KEY},
		{"shift and Command", {"Shift_L", "Alt_L"},
			"file://localhost/tmp/y\r\nhttp://example.com/z\r\n", {"/tmp/y"},
			B_SHIFT_KEY | B_LEFT_SHIFT_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	};
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 419, 169), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		for (const std::string& key : c.held)
			ASSERT_TRUE(Server().FakeKey(key.c_str(), true));
		std::string output;
		int status = Server().Run({DragSource(), std::to_string(xid), "150", "120", c.uris},
			kEventWait, &output);
		for (const std::string& key : c.held)
			ASSERT_TRUE(Server().FakeKey(key.c_str(), false));
		EXPECT_EQ(status, 0) << output;
		std::unique_ptr<BMessage> drop = listener.Next(B_SIMPLE_DATA, kEventWait);
		ASSERT_NE(drop, nullptr);
		EXPECT_EQ(Refs(*drop), c.paths);
		BPoint point;
		ASSERT_EQ(drop->FindPoint("_drop_point_", &point), B_OK);
		EXPECT_EQ(point, BPoint(150, 120));
		EXPECT_EQ(static_cast<uint32>(drop->GetInt32("modifiers", -1)) & ~kLocks, c.modifiers);
	}
}

TEST_F(X11DropTest, DropWithoutFilesPostsNothingButFinishes)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 419, 169), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	std::string output;
	EXPECT_EQ(Server().Run({DragSource(), std::to_string(xid), "150", "120",
		"https://example.com/\r\n"}, kEventWait, &output), 0);
	ASSERT_TRUE(fBackend->Sync(3000000));
	EXPECT_EQ(listener.Next(B_SIMPLE_DATA, 100ms), nullptr);
}

TEST_F(X11DropTest, DroppedTextArrivesAsTextAndFilesStayFiles)
{
	struct Case {
		const char* name;
		std::vector<std::string> types;
		std::string data;
		uint32 what;
		std::string text;
	};
	const Case cases[] = {
		{"an editor's UTF-8 text", {"text/plain;charset=utf-8"}, "caf\xc3\xa9 au lait", B_MIME_DATA,
			"caf\xc3\xa9 au lait"},
		{"UTF8_STRING among four types", {"TEXT", "STRING", "text/plain", "UTF8_STRING"}, "ls -l\n",
			B_MIME_DATA, "ls -l\n"},
		{"a file manager's files with a text form", {"text/plain;charset=utf-8", "text/uri-list"},
			"file:///tmp/x\r\n", B_SIMPLE_DATA, ""},
	};
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 419, 169), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<std::string> arguments
			= {DragSource(), std::to_string(xid), "160", "130", c.data};
		arguments.insert(arguments.end(), c.types.begin(), c.types.end());
		std::string output;
		EXPECT_EQ(Server().Run(arguments, kEventWait, &output), 0) << output;
		std::unique_ptr<BMessage> drop = listener.Next(c.what, kEventWait);
		ASSERT_NE(drop, nullptr);
		BPoint point;
		ASSERT_EQ(drop->FindPoint("_drop_point_", &point), B_OK);
		EXPECT_EQ(point, BPoint(160, 130));
		if (c.what == B_SIMPLE_DATA) {
			EXPECT_EQ(Refs(*drop), std::vector<std::string>{"/tmp/x"});
			EXPECT_FALSE(drop->HasData("text/plain", B_MIME_TYPE));
			continue;
		}
		const void* data = nullptr;
		ssize_t size = 0;
		ASSERT_EQ(drop->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), c.text);
	}
}

TEST_F(X11DropTest, DragOfferingNoTextNorFilesIsRefused)
{
	RecordingListener& listener = Listener();
	backend_window window = Open(BRect(100, 100, 419, 169), listener);
	Window xid = XOf(window);
	ASSERT_TRUE(WaitViewable(xid));
	EXPECT_EQ(Server().Run({DragSource(), std::to_string(xid), "150", "120", "\x89PNG",
		"image/png"}, kEventWait), 6) << "the target says it will not take it";
}

TEST(XdndUriListTest, FileUrisAreDecodedAndOthersLeftOut)
{
	struct Case {
		const char* name;
		std::string list;
		std::vector<std::string> paths;
	};
	// Both %2f and %2F give a slash, and %25 a percent sign. In "%zz%4" neither escape has two hex
	// digits, so the text stays as it is. A host is accepted when it is empty or localhost; a file
	// on another host is left out like an address with another scheme.
	const Case cases[] = {
		{"plain", "file:///a/b\r\n", {"/a/b"}},
		{"no final line break", "file:///a/b", {"/a/b"}},
		{"bare line feeds", "file:///a\nfile:///b\n", {"/a", "/b"}},
		{"percent escapes in either case", "file:///a%2fb%2Fc%25", {"/a/b/c%"}},
		{"broken escapes stay as they are", "file:///a%zz%4", {"/a%zz%4"}},
		{"comments are skipped", "# from a file manager\r\nfile:///x\r\n", {"/x"}},
		{"localhost is local", "file://localhost/x", {"/x"}},
		{"other hosts are not", "file://elsewhere/x", {}},
		{"other schemes are not files", "http://x/y\r\nsmb://host/share\r\n", {}},
		{"empty", "", {}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(XdndTarget::FilePaths(c.list), c.paths);
	}
}
