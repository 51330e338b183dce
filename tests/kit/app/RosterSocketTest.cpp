// The roster's socket rules: which runtime folder is trusted, who may connect, names and frames.
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Message.h>

#include "RosterSocket.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

// Stands for some other user, and is used only when the test runs as root.
const uid_t kNobody = 65534;

class RosterSocketTest : public testing::Test {
protected:
	ScratchEnvironment fEnvironment;
};

// Every case builds a runtime folder with a "kit" folder inside and differs from the private one
// in a single property, so a refusal can be put down to that property.
TEST_F(RosterSocketTest, RuntimeFolderMustBePrivate)
{
	struct Case {
		const char* name;
		mode_t mode;
		bool symlink;
		bool otherOwner;
		status_t expected;
	};
	const Case cases[] = {
		{"private", 0700, false, false, B_OK},
		{"readable by the group", 0750, false, false, B_PERMISSION_DENIED},
		{"open to all", 0777, false, false, B_PERMISSION_DENIED},
		{"a link to a private folder", 0700, true, false, B_PERMISSION_DENIED},
		{"someone else's", 0700, false, true, B_PERMISSION_DENIED},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (c.otherOwner && geteuid() != 0) {
			GTEST_LOG_(INFO) << "needs root to give a folder away";
			// Skips this case alone; GTEST_SKIP() would leave the whole test.
			continue;
		}
		// The loop variable is a reference into the array, so the subtraction gives the index: the
		// first case uses "runtime-0", the second "runtime-1".
		const std::string runtime = fEnvironment.Root() + "/runtime-" + std::to_string(&c - cases);
		const std::string real = runtime + "-real";
		mkdir(c.symlink ? real.c_str() : runtime.c_str(), 0700);
		if (c.symlink) {
			// The link's target is itself a private folder of the right owner, so a check that
			// followed the link would accept it.
			mkdir((real + "/kit").c_str(), 0700);
			ASSERT_EQ(symlink((real + "/kit").c_str(), (runtime + "-link").c_str()), 0);
			mkdir(runtime.c_str(), 0700);
			ASSERT_EQ(rename((runtime + "-link").c_str(), (runtime + "/kit").c_str()), 0);
		} else {
			mkdir((runtime + "/kit").c_str(), 0700);
			// mkdir's mode is reduced by the umask: with 022, a requested 0777 would end up as
			// 0755. chmod sets the exact bits.
			chmod((runtime + "/kit").c_str(), c.mode);
		}
		if (c.otherOwner) {
			ASSERT_EQ(chown((runtime + "/kit").c_str(), kNobody, kNobody), 0);
		}
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		std::string path;
		EXPECT_EQ(RosterSocket::RuntimeFolder(&path), c.expected);
		// The path is filled in even when the folder is refused.
		EXPECT_EQ(path, runtime + "/kit");
		std::string socketPath;
		const int fd = RosterSocket::Listen("application/x-vnd.kit-test.folder", &socketPath);
		// Listen() has to apply the same rule itself and give no descriptor for a refused folder.
		EXPECT_EQ(fd >= 0, c.expected == B_OK);
		if (fd >= 0)
			close(fd);
	}
}

TEST_F(RosterSocketTest, WithoutRuntimeDirAPerUserFolderIsMadeInTheTemporaryFolder)
{
	unsetenv("XDG_RUNTIME_DIR");
	setenv("TMPDIR", fEnvironment.Root().c_str(), 1);
	std::string path;
	EXPECT_EQ(RosterSocket::RuntimeFolder(&path), B_OK);
	// The user's number keeps users of one temporary folder apart: user 1000 gets "kit-1000".
	EXPECT_EQ(path, fEnvironment.Root() + "/kit-" + std::to_string(geteuid()));
	struct stat info;
	ASSERT_EQ(lstat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);

	// The folder now exists already, so the second call has to check its mode again and not just
	// rely on having made it.
	chmod(path.c_str(), 0755);
	EXPECT_EQ(RosterSocket::RuntimeFolder(&path), B_PERMISSION_DENIED);
}

// Failures say what was wrong with the place, as the storage kit's do.
TEST_F(RosterSocketTest, ARuntimeFolderThatCannotBeMadeSaysWhy)
{
	const std::string file = fEnvironment.Root() + "/a-file";
	ASSERT_EQ(close(open(file.c_str(), O_WRONLY | O_CREAT, 0600)), 0);
	const std::pair<std::string, status_t> cases[] = {
		{file, B_NOT_A_DIRECTORY},
		{fEnvironment.Root() + "/missing/runtime", B_ENTRY_NOT_FOUND},
	};
	for (const auto& [runtime, expected] : cases) {
		SCOPED_TRACE(runtime);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		std::string path;
		EXPECT_EQ(RosterSocket::RuntimeFolder(&path), expected);
		std::string socketPath;
		EXPECT_EQ(RosterSocket::Listen("application/x-vnd.kit-test.folder", &socketPath), expected);
	}
}

TEST_F(RosterSocketTest, SignaturesBecomeSafeFileNames)
{
	// Letters become lower case, and slashes, blanks and tabs become underscores. Dots stay, but
	// without a slash ".." is merely part of a name and cannot lead out of the folder.
	const std::pair<const char*, const char*> cases[] = {
		{"application/x-vnd.tessel.Tamblet", "application_x-vnd.tessel.tamblet"},
		{"application/../../etc", "application_.._.._etc"},
		{"application/a b\tc", "application_a_b_c"},
	};
	for (const auto& [signature, name] : cases) {
		SCOPED_TRACE(signature);
		EXPECT_EQ(RosterSocket::FileName(signature), name);
	}
}

TEST_F(RosterSocketTest, SocketNamesCarryTheXDisplay)
{
	struct Case {
		const char* backend;
		const char* display;
		const char* tag;
	};
	// The screen number is dropped, so ":0.1" and ":0" share a tag, as does "unix:0". Slashes turn
	// into underscores because the tag is part of a file name. The last row has a display set but
	// a backend other than X11, and so gets no tag.
	const Case cases[] = {
		{nullptr, ":0", "@:0"},
		{"x11", ":0.1", "@:0"},
		{"", "unix:0", "@:0"},
		{nullptr, "localhost:10.0", "@localhost:10"},
		{nullptr, "/tmp/launch-x/org.xquartz:0", "@_tmp_launch-x_org.xquartz:0"},
		{nullptr, nullptr, ""},
		{nullptr, "", ""},
		{"headless", ":0", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.display != nullptr ? c.display : "(unset)");
		// Both variables are set or unset in every case, so nothing carries over from the one
		// before.
		c.backend != nullptr ? setenv("KIT_BACKEND", c.backend, 1) : unsetenv("KIT_BACKEND");
		c.display != nullptr ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
		EXPECT_EQ(RosterSocket::DisplayTag(), c.tag);
		std::string path;
		ASSERT_EQ(RosterSocket::SocketPath("application/x-vnd.tessel.Tamblet", &path), B_OK);
		EXPECT_EQ(path.substr(path.rfind('/') + 1),
			std::string("application_x-vnd.tessel.tamblet") + c.tag);
	}
}

// Connects to a socket at path as another user, from a child process.
pid_t ConnectAs(uid_t user, const std::string& path)
{
	// The child leaves through _exit(), so that the test framework's exit handlers and inherited
	// output buffers do not run a second time. Codes 2, 3 and 4 tell which step failed.
	pid_t child = fork();
	if (child == 0) {
		// The group has to change first, because after setuid() the process no longer has the
		// right to change it.
		if (setgid(user) != 0 || setuid(user) != 0)
			_exit(2);
		int fd = socket(AF_UNIX, SOCK_STREAM, 0);
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
		if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
			_exit(3);
		// The read returns 0 once the parent closes its end, and the child then exits with 0.
		char byte;
		// Held open until the parent has looked at the peer.
		_exit(read(fd, &byte, 1) >= 0 ? 0 : 4);
	}
	return child;
}

TEST_F(RosterSocketTest, OnlyPeersOfTheSameUserAreAccepted)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root to connect as another user";
	// An open folder, so that the other user can reach the socket at all.
	const std::string folder = fEnvironment.Root() + "/open";
	mkdir(folder.c_str(), 0777);
	// The other user needs search permission on every folder down to the socket, and the umask may
	// have cut the mode given to mkdir.
	chmod(fEnvironment.Root().c_str(), 0755);
	chmod(folder.c_str(), 0777);
	const std::string path = folder + "/socket";
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
	ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
	// Connecting to a socket file takes write permission on it.
	chmod(path.c_str(), 0777);
	ASSERT_EQ(listen(listener, 4), 0);

	for (uid_t user : {geteuid(), kNobody}) {
		SCOPED_TRACE(user);
		pid_t child = ConnectAs(user, path);
		ASSERT_GT(child, 0);
		pollfd wait = {listener, POLLIN, 0};
		// If the child fails before it connects, accept() alone would block forever; this gives up
		// after five seconds.
		ASSERT_EQ(poll(&wait, 1, 5000), 1);
		int peer = accept(listener, NULL, NULL);
		ASSERT_GE(peer, 0);
		EXPECT_EQ(RosterSocket::PeerIsSameUser(peer), user == geteuid());
		// Has to come before the wait, since the child sits in its read until this end is closed.
		close(peer);
		EXPECT_EQ(WaitForExit(child, 5000000), 0);
	}
	close(listener);
}

TEST_F(RosterSocketTest, DamagedFramesAreRefused)
{
	BMessage message('frme');
	message.AddString("text", "hello");
	const ssize_t size = message.FlattenedSize();
	std::string record(size, '\0');
	ASSERT_EQ(message.Flatten(record.data(), size), B_OK);
	// Four length bytes, lowest first: 5 becomes 05 00 00 00.
	auto header = [](uint32 length) {
		std::string bytes(4, '\0');
		for (int i = 0; i < 4; i++)
			bytes[i] = static_cast<char>((length >> (8 * i)) & 0xff);
		return bytes;
	};
	struct Case {
		const char* name;
		std::string bytes;
		status_t expected;
	};
	// An end before any byte is told apart from an end within a frame: the first gives
	// B_ENTRY_NOT_FOUND, the second B_BAD_DATA. The limit is exceeded by exactly one, to test its
	// edge.
	const Case cases[] = {
		{"whole", header(size) + record, B_OK},
		{"nothing", "", B_ENTRY_NOT_FOUND},
		{"cut short", header(size) + record.substr(0, size / 2), B_BAD_DATA},
		{"empty frame", header(0), B_BAD_DATA},
		{"over the limit", header(RosterSocket::kMaxFrameSize + 1) + record, B_BAD_DATA},
		{"not a message", header(5) + "hello", B_BAD_DATA},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		int pair[2];
		ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
		ASSERT_EQ(write(pair[0], c.bytes.data(), c.bytes.size()),
			static_cast<ssize_t>(c.bytes.size()));
		// Gives the reader an end of file; without it the shortened frame would leave ReadFrame()
		// waiting for the rest.
		close(pair[0]);
		BMessage read;
		EXPECT_EQ(RosterSocket::ReadFrame(pair[1], &read), c.expected);
		if (c.expected == B_OK) {
			EXPECT_EQ(read.what, 'frme');
			EXPECT_STREQ(read.GetString("text", ""), "hello");
		}
		close(pair[1]);
	}
}

} // namespace
