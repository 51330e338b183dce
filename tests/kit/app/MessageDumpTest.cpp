#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RunningExecutable.h"

namespace {

struct ToolRun {
	int status;
	std::string out;
	std::string err;
};

// Runs the built msgdump on a file, capturing both streams.
class MessageDumpTest : public testing::Test {
protected:
	void SetUp() override
	{
		fTool = ToolPath();
		if (access(fTool.c_str(), X_OK) != 0)
			GTEST_SKIP() << "msgdump is not built: " << fTool;
		// mkdtemp() overwrites the X's in place, so this must be a writable array.
		char folder[] = "/tmp/msgdump-test-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
	}

	void TearDown() override
	{
		// TearDown also runs after a skip or a failed mkdtemp(), when fFolder is still empty and
		// there is nothing to remove.
		if (!fFolder.empty())
			system(("rm -rf '" + fFolder + "'").c_str());
	}

	// The build folder's bin/, where the test programs sit beside the tools.
	static std::string ToolPath()
	{
		if (const char* buildDir = getenv("KIT_BUILD_DIR"))
			return std::string(buildDir) + "/bin/msgdump";
		return RunningExecutable::Folder() + "/msgdump";
	}

	std::string WriteFile(const char* name, const std::string& bytes)
	{
		std::string path = fFolder + "/" + name;
		FILE* file = fopen(path.c_str(), "wb");
		fwrite(bytes.data(), 1, bytes.size(), file);
		fclose(file);
		return path;
	}

	// popen() captures only standard output, so errors go through a file in the scratch folder,
	// read once pclose() has waited for the command. The shell splits the arguments, and an empty
	// string passes none at all. A hanging tool is ended by timeout after 20 seconds.
	ToolRun Dump(const std::string& arguments)
	{
		std::string errPath = fFolder + "/stderr";
		std::string command = "timeout 20 " + fTool + " " + arguments + " 2>" + errPath;
		ToolRun run;
		FILE* pipe = popen(command.c_str(), "r");
		char buffer[4096];
		size_t got;
		while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			run.out.append(buffer, got);
		run.status = WEXITSTATUS(pclose(pipe));
		FILE* err = fopen(errPath.c_str(), "r");
		while ((got = fread(buffer, 1, sizeof(buffer), err)) > 0)
			run.err.append(buffer, got);
		fclose(err);
		return run;
	}

	std::string fTool;
	std::string fFolder;
};

TEST_F(MessageDumpTest, PrintsEveryFieldReadably)
{
	BMessage message('pref');
	message.AddBool("autoclose", false);
	message.AddInt32("version", 5);
	message.AddRect("winsize", BRect(10, 20, 410, 90));
	message.AddString("history", "ls \"a b\"");
	message.AddString("history", "echo\ttab");
	BMessage inner(0x01020304);
	inner.AddFloat("f", 0.5f);
	message.AddMessage("child", &inner);
	std::string record(static_cast<size_t>(message.FlattenedSize()), '\0');
	message.Flatten(record.data(), static_cast<ssize_t>(record.size()));

	ToolRun run = Dump(WriteFile("Tamblet_settings", record));
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(run.out,
		"what 'pref'\n"
		"autoclose bool false\n"
		"version int32 5\n"
		"winsize rect (10, 20, 410, 90)\n"
		"history string[2]\n"
		"    \"ls \\\"a b\\\"\"\n"
		"    \"echo\\ttab\"\n"
		"child message {\n"
		"    what 0x01020304\n"
		"    f float 0.5\n"
		"}\n");
}

TEST_F(MessageDumpTest, FailuresGiveOneLineAndAStatus)
{
	struct Case {
		const char* label;
		std::string arguments;
		int status;
		std::string err;
	};
	std::string text = WriteFile("text", "not a message at all\n");
	BMessage message('pref');
	message.AddString("s", "abc");
	std::string record(static_cast<size_t>(message.FlattenedSize()), '\0');
	message.Flatten(record.data(), static_cast<ssize_t>(record.size()));
	// Losing two bytes at the end leaves the start of the record intact, so the tool must call it
	// damaged and not a foreign file.
	std::string cut = WriteFile("cut", record.substr(0, record.size() - 2));
	std::string missing = fFolder + "/missing";
	const Case cases[] = {
		{ "not a message", text, 1, "msgdump: " + text + ": not a flattened message\n" },
		{ "truncated", cut, 1, "msgdump: " + cut + ": damaged flattened message\n" },
		{ "missing", missing, 1, "msgdump: " + missing + ": No such file or directory\n" },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		ToolRun run = Dump(c.arguments);
		EXPECT_EQ(run.status, c.status);
		EXPECT_EQ(run.err, c.err);
		EXPECT_EQ(run.out, "");
	}
	ToolRun usage = Dump("");
	EXPECT_EQ(usage.status, 2);
	EXPECT_NE(usage.err.find("usage: msgdump FILE"), std::string::npos);
}

} // namespace
