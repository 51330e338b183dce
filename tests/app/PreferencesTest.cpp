/*
 * Checks how the settings store loads, changes and saves its record, and which alert the startup
 * check chooses from it. The fixture points the environment at a fresh home, which has to happen
 * before a Preferences is made because its constructor loads the file. Setters change the store in
 * memory and Save writes it out, so the tests look at the disk through a second store or through
 * the file's bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <DataIO.h>

#include "Preferences.h"
#include "SettingsCheck.h"
#include "SettingsValues.h"

namespace fs = std::filesystem;

namespace {

// SetUp saves the old values in this order and TearDown restores them by the same index.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME"};

// Every test gets a home and settings folder of its own; the settings folder does not exist
// until something makes it.
class PreferencesTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so afterwards pattern holds the path of the
		// new folder.
		ASSERT_NE(nullptr, mkdtemp(pattern.data()));
		fHome = pattern;
		for (const char* name : kVariables) {
			const char* value = getenv(name);
			// The byte 1 marks a variable that was not set, which an empty string could not do
			// because a variable may be set and empty. TearDown then unsets it instead of setting
			// it.
			fSaved.push_back(value != nullptr ? std::string(value) : std::string("\x01"));
		}
		fSettingsFolder = fHome + "/config";
		setenv("HOME", fHome.c_str(), 1);
		setenv("XDG_CONFIG_HOME", fSettingsFolder.c_str(), 1);
	}

	void TearDown() override
	{
		for (size_t i = 0; i < fSaved.size(); i++) {
			if (fSaved[i] == "\x01")
				unsetenv(kVariables[i]);
			else
				setenv(kVariables[i], fSaved[i].c_str(), 1);
		}
		// The error_code overloads keep a failed cleanup from throwing out of TearDown.
		std::error_code ignored;
		// A test that stopped early may leave the folder read-only, and then the files in it could
		// not be removed.
		if (fs::exists(fSettingsFolder, ignored))
			fs::permissions(fSettingsFolder, fs::perms::owner_all, fs::perm_options::add, ignored);
		fs::remove_all(fHome, ignored);
	}

	std::string SettingsFile() const { return fSettingsFolder + "/Tamblet_settings"; }

	void WriteSettings(const std::string& bytes) const
	{
		fs::create_directories(fSettingsFolder);
		// The stream is a temporary, so the file is flushed and closed when this statement ends
		// and can be loaded right after it.
		std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc) << bytes;
	}

	void WriteSettings(const BMessage& record) const
	{
		BMallocIO flat;
		ASSERT_EQ(B_OK, record.Flatten(&flat));
		// The length is passed along because a flattened record may contain zero bytes, where a
		// plain C string would end.
		WriteSettings(std::string(static_cast<const char*>(flat.Buffer()), flat.BufferLength()));
	}

	// Gives an empty string when the file cannot be opened, so a comparison before and after also
	// works where there is no file.
	std::string FileBytes() const
	{
		std::ifstream in(SettingsFile(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	// The file's record read with the plain message reader, as another program would.
	BMessage FileRecord() const
	{
		std::string bytes = FileBytes();
		BMessage record;
		// An EXPECT, because the ASSERT macros return without a value and do not compile in a
		// function that returns one.
		EXPECT_EQ(B_OK, record.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())));
		return record;
	}

	std::vector<std::string> FolderNames() const
	{
		std::vector<std::string> names;
		for (const auto& entry : fs::directory_iterator(fSettingsFolder))
			names.push_back(entry.path().filename().string());
		return names;
	}

	std::string fHome;
	std::string fSettingsFolder;
	std::vector<std::string> fSaved;
};

// The number of values under a name, of whatever type. A missing name counts as 0, so callers can
// add up or compare counts without a status check.
int32
Count(const BMessage& message, const char* name)
{
	type_code type;
	int32 count = 0;
	return message.GetInfo(name, &type, &count) == B_OK ? count : 0;
}

TEST_F(PreferencesTest, MissingFileGivesAnEmptyStore)
{
	Preferences store;
	EXPECT_EQ(static_cast<uint32>('pref'), store.what);
	EXPECT_TRUE(store.IsEmpty());
	EXPECT_FALSE(fs::exists(fSettingsFolder)) << "Load made the settings folder";
	EXPECT_EQ(StartupAlert::kWelcome, SettingsCheck::AtStartup(&store));
}

// One setter called twice on the same name with different values, and a check that the second
// value is the one found.
struct SetterCase {
	const char* title;
	std::function<void(Preferences&)> setFirst;
	std::function<void(Preferences&)> setSecond;
	std::function<bool(const Preferences&)> holdsSecond;
};

TEST_F(PreferencesTest, SetterAddsAMissingNameThenChangesThatOneValue)
{
	const SetterCase cases[] = {
		{"bool", [](Preferences& p) { p.SetBool("autoclose", true); },
			[](Preferences& p) { p.SetBool("autoclose", false); },
			[](const Preferences& p) {
				// Starts as the opposite of the expected value, so a find that reports success
				// without storing anything does not pass.
				bool value = true;
				return p.FindBool("autoclose", &value) == B_OK && !value;
			}},
		{"int32", [](Preferences& p) { p.SetInt32("maxhistory", 50); },
			[](Preferences& p) { p.SetInt32("maxhistory", 7); },
			[](const Preferences& p) {
				int32 value = 0;
				return p.FindInt32("maxhistory", &value) == B_OK && value == 7;
			}},
		{"string", [](Preferences& p) { p.SetString("windowlook", "Standard"); },
			[](Preferences& p) { p.SetString("windowlook", "Mini-Tab"); },
			[](const Preferences& p) {
				const char* value = nullptr;
				return p.FindString("windowlook", &value) == B_OK
					&& std::strcmp(value, "Mini-Tab") == 0;
			}},
		{"rect", [](Preferences& p) { p.SetRect("winsize", BRect(30, 30, 350, 100)); },
			[](Preferences& p) { p.SetRect("winsize", BRect(1, 2, 3, 4)); },
			[](const Preferences& p) {
				BRect value;
				return p.FindRect("winsize", &value) == B_OK && value == BRect(1, 2, 3, 4);
			}},
	};
	for (const SetterCase& c : cases) {
		SCOPED_TRACE(c.title);
		Preferences store;
		c.setFirst(store);
		c.setSecond(store);
		// A find without an index reads the first value, so a setter that appended its value
		// instead of replacing the old one would fail here.
		EXPECT_TRUE(c.holdsSecond(store));
		EXPECT_EQ(1, store.CountNames(B_ANY_TYPE));
		EXPECT_FALSE(fs::exists(SettingsFile())) << "a setter wrote the file";
	}
}

TEST_F(PreferencesTest, SetterOnANameOfAnotherTypeChangesNothing)
{
	const std::function<void(Preferences&)> setters[] = {
		[](Preferences& p) { p.SetBool("key", true); },
		[](Preferences& p) { p.SetString("key", "text"); },
		[](Preferences& p) { p.SetRect("key", BRect(0, 0, 1, 1)); },
	};
	for (const auto& set : setters) {
		Preferences store;
		// Two values, so that a setter which replaces the whole name shows up in the count as well
		// as in the type.
		store.AddInt32("key", 12);
		store.AddInt32("key", 13);
		set(store);
		type_code type = 0;
		int32 count = 0;
		ASSERT_EQ(B_OK, store.GetInfo("key", &type, &count));
		EXPECT_EQ(B_INT32_TYPE, type);
		EXPECT_EQ(2, count);
		int32 value = 0;
		EXPECT_EQ(B_OK, store.FindInt32("key", &value));
		EXPECT_EQ(12, value);
	}
	// The same rule the other way round: SetInt32, which the list above leaves out, meets a name
	// that holds a string.
	Preferences store;
	store.AddString("key", "first");
	store.SetInt32("key", 5);
	const char* text = nullptr;
	EXPECT_EQ(B_OK, store.FindString("key", &text));
	EXPECT_STREQ("first", text);
	EXPECT_EQ(1, Count(store, "key"));
}

TEST_F(PreferencesTest, FirstSaveMakesTheFolderAndWritesOneRecord)
{
	Preferences store;
	store.SetBool("stayontop", true);
	store.SetString("lastworkdir", "/tmp");
	store.AddString("history", "ls");
	store.AddString("history", "make");
	store.Save();

	ASSERT_TRUE(fs::is_regular_file(SettingsFile()));
	EXPECT_EQ(std::vector<std::string>{"Tamblet_settings"}, FolderNames())
		<< "a temporary file was left behind";
	BMessage record = FileRecord();
	EXPECT_EQ(static_cast<uint32>('pref'), record.what);
	EXPECT_EQ(static_cast<ssize_t>(FileBytes().size()), record.FlattenedSize())
		<< "nothing but the record is in the file";
	const char* history = nullptr;
	// Index 1 is the second value added, so this also checks that the order of the history is
	// kept.
	ASSERT_EQ(B_OK, record.FindString("history", 1, &history));
	EXPECT_STREQ("make", history);

	Preferences loaded;
	// One value each for stayontop and lastworkdir and two for history make 4.
	EXPECT_EQ(4, Count(loaded, "stayontop") + Count(loaded, "lastworkdir")
		+ Count(loaded, "history"));
}

TEST_F(PreferencesTest, ShorterRecordAfterALongerOneLoadsExactlyTheShorter)
{
	{
		Preferences longer;
		// With 150 entries the first file is much longer than the second, so a save that wrote
		// over it without cutting it would leave old bytes at the end.
		for (int i = 0; i < 150; i++)
			longer.AddString("history", ("command number " + std::to_string(i)).c_str());
		longer.SetString("lastcommand", "command number 0");
		longer.Save();
	}
	{
		Preferences shorter;
		// The constructor has just loaded the longer record, so it is emptied before the short one
		// is built.
		shorter.MakeEmpty();
		shorter.what = 'pref';
		shorter.SetInt32("maxhistory", 3);
		shorter.Save();
	}
	Preferences loaded;
	EXPECT_EQ(1, loaded.CountNames(B_ANY_TYPE));
	int32 maxHistory = 0;
	EXPECT_EQ(B_OK, loaded.FindInt32("maxhistory", &maxHistory));
	EXPECT_EQ(3, maxHistory);
	EXPECT_EQ(0, Count(loaded, "history"));
}

TEST_F(PreferencesTest, TheFileHoldsTheStoreSavedLast)
{
	{
		Preferences seed;
		seed.SetString("windowlook", "Standard");
		seed.Save();
	}
	// Both stores load "Standard" here, before either of them saves.
	Preferences first;
	Preferences second;
	first.SetString("windowlook", "Titled");
	first.Save();
	// Read between the two saves to show that the first one did reach the file.
	Preferences between;
	const char* look = nullptr;
	ASSERT_EQ(B_OK, between.FindString("windowlook", &look));
	EXPECT_STREQ("Titled", look);

	// This store has not seen "Titled". Save writes the store's whole content and does not merge
	// it with the file, so the older value comes back.
	second.Save();
	Preferences last;
	ASSERT_EQ(B_OK, last.FindString("windowlook", &look));
	EXPECT_STREQ("Standard", look) << "the second store wrote back the value it loaded";
}

TEST_F(PreferencesTest, LoadReplacesTheWholeContent)
{
	// A what code other than 'pref' shows whether Load takes it from the file or puts in its own.
	BMessage record('abcd');
	record.AddBool("settings", true);
	WriteSettings(record);
	Preferences store;
	// The store is made to differ from the file in a name and in its what code, so Load has to
	// undo both.
	store.SetInt32("maxhistory", 9);
	store.what = 'pref';
	store.Load();
	EXPECT_EQ(static_cast<uint32>('abcd'), store.what) << "the file's what code is kept";
	EXPECT_EQ(0, Count(store, "maxhistory"));
	EXPECT_EQ(1, Count(store, "settings"));
}

TEST_F(PreferencesTest, FileThatIsNotARecordLeavesTheStoreAsItWas)
{
	BMessage record('pref');
	record.AddString("lastcommand", "a fairly long command to cut");
	BMallocIO flat;
	record.Flatten(&flat);
	// One case cuts this in half: it then begins like a real record and just its end is missing,
	// unlike the case made of words.
	std::string whole(static_cast<const char*>(flat.Buffer()), flat.BufferLength());
	const struct {
		const char* title;
		std::string bytes;
	} cases[] = {
		{"words", "this is not a flattened message at all"},
		{"empty", ""},
		{"cut short", whole.substr(0, whole.size() / 2)},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		WriteSettings(c.bytes);
		Preferences fresh;
		EXPECT_EQ(static_cast<uint32>('pref'), fresh.what);
		EXPECT_TRUE(fresh.IsEmpty());

		// The store now holds something, so the second load shows that a failed read does not
		// clear what was there.
		fresh.SetBool("autoclose", true);
		fresh.Load();
		bool value = false;
		EXPECT_EQ(B_OK, fresh.FindBool("autoclose", &value));
		EXPECT_TRUE(value);
	}
}

TEST_F(PreferencesTest, SaveThatCannotWriteKeepsTheFileAndSaysSo)
{
	const struct {
		const char* title;
		// The superuser may write in spite of the mode bits, so for root the save would succeed
		// and the case would prove nothing.
		bool needsUnprivileged;
		std::function<void(const std::string& folder)> prepare;
	} cases[] = {
		{"read-only settings folder", true,
			[this](const std::string& folder) {
				WriteSettings(std::string());
				BMessage old('pref');
				old.AddString("version", "old");
				WriteSettings(old);
				// Mode 0555 takes away the right to add or rename files in the folder, while the
				// old settings file can still be read.
				chmod(folder.c_str(), 0555);
			}},
		{"a file where the folder should be", false,
			[](const std::string& folder) {
				// A plain file takes the folder's path, so the settings folder can neither be made
				// nor entered.
				fs::create_directories(fs::path(folder).parent_path());
				std::ofstream(folder) << "in the way";
			}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		if (c.needsUnprivileged && geteuid() == 0)
			continue;
		c.prepare(fSettingsFolder);
		// Empty for the second case, where there is no settings file to read.
		std::string before = FileBytes();
		Preferences store;
		store.SetString("version", "new");
		// Capturing starts after the constructor, so a complaint made while loading is not taken
		// for one made by Save.
		testing::internal::CaptureStderr();
		EXPECT_NO_THROW(store.Save());
		EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("not saved"));
		EXPECT_EQ(before, FileBytes());
		const char* version = nullptr;
		EXPECT_EQ(B_OK, store.FindString("version", &version));
		EXPECT_STREQ("new", version) << "the running store keeps its change";
		if (fs::is_directory(fSettingsFolder)) {
			EXPECT_EQ(std::vector<std::string>{"Tamblet_settings"}, FolderNames());
			// Write permission has to come back before remove_all can delete the file inside.
			fs::permissions(fSettingsFolder, fs::perms::owner_all, fs::perm_options::add);
		}
		fs::remove_all(fSettingsFolder);
	}

	// A folder that not even the superuser can add files to.
	setenv("XDG_CONFIG_HOME", "/proc/self", 1);
	// Made after the variable has changed, so that the store works with the new folder from its
	// load on.
	Preferences store;
	store.SetBool("autoclose", true);
	testing::internal::CaptureStderr();
	EXPECT_NO_THROW(store.Save());
	EXPECT_THAT(testing::internal::GetCapturedStderr(),
		testing::HasSubstr("could not save /proc/self/Tamblet_settings"));
	EXPECT_EQ(1, store.CountNames(B_ANY_TYPE));
	EXPECT_FALSE(fs::exists("/proc/self/Tamblet_settings"));
}

TEST_F(PreferencesTest, UnusableValuesAreDroppedOnLoadAndNamed)
{
	// Comparisons with NaN are false, so a range check that just asks whether a value is too small
	// or too large would let it through.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// One character over the limit, the shortest string that has to be dropped.
	const std::string huge(SettingsValues::kMaxStringLength + 1, 'x');
	const struct {
		const char* title;
		std::function<void(BMessage&)> fill;
		std::function<void(const Preferences&)> check;
		// Text that must appear on standard error; null means that nothing may be said at all.
		const char* said;
	} cases[] = {
		{"frame of NaN", [&](BMessage& m) { m.AddRect("winsize", BRect(nan, 30, 350, 100)); },
			[](const Preferences& p) { EXPECT_EQ(0, Count(p, "winsize")); }, "winsize"},
		{"inverted frame", [](BMessage& m) { m.AddRect("winsize", BRect(350, 100, 30, 30)); },
			[](const Preferences& p) { EXPECT_EQ(0, Count(p, "winsize")); }, "winsize"},
		{"frame 32768 wide", [](BMessage& m) { m.AddRect("winsize", BRect(0, 0, 32768, 70)); },
			[](const Preferences& p) { EXPECT_EQ(0, Count(p, "winsize")); }, "winsize"},
		{"frame at 1e38", [](BMessage& m) { m.AddRect("winsize", BRect(1e38f, 0, 2e38f, 70)); },
			[](const Preferences& p) { EXPECT_EQ(0, Count(p, "winsize")); }, "winsize"},
		{"over-long last command", [&](BMessage& m) {
				m.AddString("lastcommand", huge.c_str());
				// A good value next to the bad one shows that the rest of the record survives.
				m.AddString("lastworkdir", "/tmp");
			},
			[](const Preferences& p) {
				EXPECT_EQ(0, Count(p, "lastcommand"));
				EXPECT_EQ(1, Count(p, "lastworkdir"));
			},
			"lastcommand"},
		{"over-long history entry", [&](BMessage& m) {
				// The bad entry sits between two good ones. Once it is dropped, "pwd" moves from
				// index 2 to index 1, where the check looks for it.
				m.AddString("history", "ls");
				m.AddString("history", huge.c_str());
				m.AddString("history", "pwd");
			},
			[](const Preferences& p) {
				EXPECT_EQ(2, Count(p, "history"));
				const char* second = "";
				p.FindString("history", 1, &second);
				EXPECT_STREQ("pwd", second);
			},
			"history"},
		{"history beyond the maximum", [](BMessage& m) {
				// The entries are "0" to "99999" and the limit is 3. The front of the list is
				// kept, so "0", "1" and "2" remain and index 2 holds "2".
				m.AddInt32("maxhistory", 3);
				for (int i = 0; i < 100000; i++)
					m.AddString("history", std::to_string(i).c_str());
			},
			[](const Preferences& p) {
				EXPECT_EQ(3, Count(p, "history"));
				const char* last = "";
				p.FindString("history", 2, &last);
				EXPECT_STREQ("2", last) << "the most recent are kept";
			},
			"history"},
		{"usable values stay", [](BMessage& m) {
				// A negative left edge is no reason to drop a frame: this one runs from -50 to 270
				// and has a usable size.
				m.AddRect("winsize", BRect(-50, 10, 270, 80));
				m.AddString("lastcommand", "ls");
				m.AddString("history", "ls");
			},
			[](const Preferences& p) {
				EXPECT_EQ(1, Count(p, "winsize"));
				EXPECT_EQ(1, Count(p, "lastcommand"));
				EXPECT_EQ(1, Count(p, "history"));
			},
			nullptr},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.title);
		BMessage record('pref');
		c.fill(record);
		WriteSettings(record);
		testing::internal::CaptureStderr();
		// Values are dropped while the constructor loads the file, so the capture goes around it.
		Preferences store;
		const std::string said = testing::internal::GetCapturedStderr();
		c.check(store);
		if (c.said != nullptr)
			EXPECT_THAT(said, testing::HasSubstr(c.said));
		else
			EXPECT_EQ("", said);
	}
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptOnceAsBad)
{
	WriteSettings(std::string("this is not a flattened message at all"));
	// The first load has to name the kept file. The second must be silent although nothing has
	// been saved in between.
	for (int load = 0; load < 2; load++) {
		testing::internal::CaptureStderr();
		Preferences store;
		const std::string said = testing::internal::GetCapturedStderr();
		if (load == 0)
			EXPECT_THAT(said, testing::HasSubstr("Tamblet_settings.bad"));
		else
			EXPECT_EQ("", said) << "kept once, not at every load";
	}
	std::ifstream kept(SettingsFile() + ".bad", std::ios::binary);
	EXPECT_EQ("this is not a flattened message at all",
		std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()));
	Preferences store;
	store.SetBool("autoclose", true);
	store.Save();
	// The default is false, so a value missing from the file fails the check as well.
	EXPECT_EQ(true, FileRecord().GetBool("autoclose", false)) << "the next save replaces it";
	EXPECT_TRUE(fs::exists(SettingsFile() + ".bad"));
}

TEST_F(PreferencesTest, SaveWritesThroughALinkAndClearsWhatKilledSavesLeft)
{
	fs::create_directories(fSettingsFolder);
	const std::string real = fHome + "/dotfiles";
	fs::create_directories(real);
	std::ofstream(real + "/Tamblet_settings") << "";
	// The target counts from the link's folder, so it leads from config to dotfiles beside it.
	fs::create_symlink("../dotfiles/Tamblet_settings", SettingsFile());
	// Three leftovers differ in place and age: an old one beside the link, an old one beside the
	// real file and a new one beside the real file. Just the second may be removed by the save.
	const std::string stale = fSettingsFolder + "/.Tamblet_settings.Ab12Cd";
	const std::string staleThere = real + "/.Tamblet_settings.Ef34Gh";
	const std::string fresh = real + "/.Tamblet_settings.Ij56Kl";
	for (const std::string& path : {stale, staleThere, fresh})
		std::ofstream(path) << "half a record";
	// An hour back makes two of them look abandoned; the third keeps the time it was written at.
	const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
	fs::last_write_time(stale, old);
	fs::last_write_time(staleThere, old);

	Preferences store;
	store.SetString("lastcommand", "ls");
	store.Save();
	EXPECT_TRUE(fs::is_symlink(SettingsFile())) << "the link stays a link";
	// Opening the path follows the link, so this reads the record from the dotfiles folder.
	EXPECT_STREQ("ls", FileRecord().GetString("lastcommand", ""));
	EXPECT_FALSE(fs::exists(staleThere)) << "a temporary a killed save left";
	EXPECT_TRUE(fs::exists(fresh)) << "a save that may still run keeps its temporary";
	EXPECT_TRUE(fs::exists(stale)) << "only the folder written to is cleared";
}

struct StartupCase {
	const char* title;
	// Null writes no file.
	std::function<void(BMessage&)> fill;
	StartupAlert expected;
	// Whether winsize is still in the store after the check. The file has to keep it either way.
	bool storeKeepsWinsize;
};

// Without a bool "settings" the answer is the welcome, whatever the version says. With it, whether
// true or false, the version must match exactly: a trailing space is enough for the version alert,
// which also drops winsize from the store.
TEST_F(PreferencesTest, StartupCheckChoosesTheAlert)
{
	const BRect saved(100, 120, 420, 190);
	const StartupCase cases[] = {
		{"no settings file", nullptr, StartupAlert::kWelcome, false},
		{"never ended", [](BMessage& m) { m.AddString("version", "1.0 FirstRelease"); },
			StartupAlert::kWelcome, true},
		{"marker of another type", [](BMessage& m) { m.AddInt32("settings", 1); },
			StartupAlert::kWelcome, true},
		{"no version", [](BMessage& m) { m.AddBool("settings", true); }, StartupAlert::kVersion,
			false},
		{"other version",
			[](BMessage& m) {
				m.AddBool("settings", true);
				m.AddString("version", "0.9 Beta");
			},
			StartupAlert::kVersion, false},
		{"version with a trailing space",
			[](BMessage& m) {
				m.AddBool("settings", true);
				m.AddString("version", "1.0 FirstRelease ");
			},
			StartupAlert::kVersion, false},
		{"this version",
			[](BMessage& m) {
				m.AddBool("settings", true);
				m.AddString("version", "1.0 FirstRelease");
			},
			StartupAlert::kNone, true},
		{"marker false still counts",
			[](BMessage& m) {
				m.AddBool("settings", false);
				m.AddString("version", "1.0 FirstRelease");
			},
			StartupAlert::kNone, true},
	};
	for (const StartupCase& c : cases) {
		SCOPED_TRACE(c.title);
		// Removes the record of the case before, which a case without a file would otherwise load.
		fs::remove_all(fSettingsFolder);
		if (c.fill) {
			BMessage record('pref');
			c.fill(record);
			// Added to each record after fill, so a winsize missing from the store later was
			// dropped by the check and not left out here.
			record.AddRect("winsize", saved);
			WriteSettings(record);
		}
		Preferences store;
		EXPECT_EQ(c.expected, SettingsCheck::AtStartup(&store));
		BRect frame;
		EXPECT_EQ(c.storeKeepsWinsize, store.FindRect("winsize", &frame) == B_OK);
		if (c.fill) {
			// The check changes the store in memory; dropping the frame there must not reach the
			// disk.
			EXPECT_EQ(B_OK, FileRecord().FindRect("winsize", &frame)) << "the file lost winsize";
			EXPECT_EQ(saved, frame);
		}
	}
}

TEST_F(PreferencesTest, EndMarkersKeepWhatTheWindowsSaved)
{
	BMessage old('pref');
	old.AddBool("settings", true);
	// Another version makes AtStartup drop winsize from the application's store, so that store now
	// lacks something the file still has.
	old.AddString("version", "0.9 Beta");
	old.AddRect("winsize", BRect(5, 5, 300, 80));
	WriteSettings(old);

	Preferences application;
	ASSERT_EQ(StartupAlert::kVersion, SettingsCheck::AtStartup(&application));
	{
		// Stands for a window with a store of its own, which loads the file with winsize in it and
		// saves it again with one more value.
		Preferences window;
		window.SetString("lastcommand", "make test");
		window.Save();
	}
	// The application's copy is out of date by now: it has no winsize and no lastcommand. The
	// markers have to be added to what the file holds, since writing that copy back would lose
	// both.
	SettingsCheck::WriteEndMarkers(&application);

	BMessage record = FileRecord();
	const char* text = nullptr;
	ASSERT_EQ(B_OK, record.FindString("version", &text));
	EXPECT_STREQ("1.0 FirstRelease", text);
	ASSERT_EQ(B_OK, record.FindString("lastcommand", &text));
	EXPECT_STREQ("make test", text);
	bool ended = false;
	EXPECT_EQ(B_OK, record.FindBool("settings", &ended));
	EXPECT_TRUE(ended);
	// The old record already had the marker, so a second value would mean it was appended instead
	// of set.
	EXPECT_EQ(1, Count(record, "settings"));
	BRect frame;
	EXPECT_EQ(B_OK, record.FindRect("winsize", &frame)) << "the window frame was dropped";

	// With the marker and this version in the file, the next start has nothing to tell.
	Preferences nextRun;
	EXPECT_EQ(StartupAlert::kNone, SettingsCheck::AtStartup(&nextRun));
}

} // namespace
