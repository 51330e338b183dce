// Which record names an application's executable: the user's own, else one an installation left
// in the system's data folders; a record whose executable is gone is passed over.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <AppFileInfo.h>

#include "AppRegistry.h"
#include "RosterSocket.h"
#include "kit/app/support/AppTestSupport.h"

namespace {

const char* const kSignature = "application/x-vnd.kit-test.registered";

// Writes a record as the registry looks for it: a file named after the signature, with path, flags
// and signature lines. The flags are 0, which the test expects back as B_SINGLE_LAUNCH.
void WriteRecord(const std::string& folder, const std::string& executable)
{
	ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
	FILE* file = fopen((folder + "/" + RosterSocket::FileName(kSignature)).c_str(), "w");
	ASSERT_NE(file, nullptr);
	fprintf(file, "path=%s\nflags=0\nsignature=%s\n", executable.c_str(), kSignature);
	fclose(file);
}

void Touch(const std::string& path)
{
	FILE* file = fopen(path.c_str(), "w");
	ASSERT_NE(file, nullptr);
	fclose(file);
	chmod(path.c_str(), 0755);
}

TEST(AppRegistryTest, TheUsersRecordComesFirstAndAGoneExecutableIsPassedOver)
{
	ScratchEnvironment environment;
	const std::string root = environment.Root();
	const std::string user = root + "/data/kit/apps";
	const std::string installed = root + "/system/share";
	// Nothing is put into the first folder, so the search has to go on to the second one.
	setenv("XDG_DATA_DIRS", (root + "/empty:" + installed).c_str(), 1);
	Touch(root + "/user-app");
	Touch(root + "/installed-app");
	struct Case {
		const char* name;
		const char* userExecutable;
		const char* systemExecutable;
		status_t expected;
		const char* found;
	};
	// Only /user-app and /installed-app are created. In the third case the user's record names
	// /removed-app, so the result is the installation's; in the last case both records lead
	// nowhere and nothing is found.
	const Case cases[] = {
		{"only the installation's", nullptr, "/installed-app", B_OK, "/installed-app"},
		{"the user's first", "/user-app", "/installed-app", B_OK, "/user-app"},
		{"the user's names a removed build", "/removed-app", "/installed-app", B_OK,
			"/installed-app"},
		{"none is there", "/removed-app", "/uninstalled-app", B_ENTRY_NOT_FOUND, ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Removes the records of the case before. Otherwise a case without a user record could
		// still find an old one.
		ASSERT_EQ(system(("rm -rf '" + user + "' '" + installed + "'").c_str()), 0);
		if (c.userExecutable != nullptr)
			WriteRecord(user, root + c.userExecutable);
		WriteRecord(installed + "/kit/apps", root + c.systemExecutable);
		std::string executable;
		// Starts at a value other than the expected one, so the check below fails if Find leaves
		// the flags alone.
		uint32 flags = B_MULTIPLE_LAUNCH;
		EXPECT_EQ(AppRegistry::Find(kSignature, &executable, &flags), c.expected);
		// A failed search must leave the string empty, even though it came across records with
		// paths in them.
		EXPECT_EQ(executable, c.expected == B_OK ? root + c.found : std::string());
		if (c.expected == B_OK)
			EXPECT_EQ(flags, static_cast<uint32>(B_SINGLE_LAUNCH));
	}
	unsetenv("XDG_DATA_DIRS");
}

} // namespace
