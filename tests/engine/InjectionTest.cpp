#include <unistd.h>

#include <fstream>
#include <string>

#include <AppDefs.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include "Colors.h"
#include "Tamblet.h"
#include "ShellWindow.h"
#include "YTextControl.h"
#include "support/EngineFixture.h"

namespace {

const char* const kNames[] = {"quote\"d.txt", "dollar$x.txt", "$(touch pwned)", "`touch pwned`",
	"back\\slash", "semi;touch pwned", "single'quote"};

class InjectionTest : public EngineFixture {
protected:
	void SetUp() override
	{
		EngineFixture::SetUp();
		folder = MakeFolder("drops");
		for (const char* name : kNames)
			std::ofstream(folder + "/" + name) << name;
		StartWith();
	}

	bool MarkerMade() const
	{
		return access((folder + "/pwned").c_str(), F_OK) == 0
			|| access((home + "/pwned").c_str(), F_OK) == 0;
	}

	std::string folder;
};

// Names reach the command input as a drop on the window or as documents handed to the program;
// the command built around them lists exactly those files and runs nothing of their names.
TEST_F(InjectionTest, DroppedAndHandedOverNamesRunNothing)
{
	for (bool handedOver : {false, true}) {
		for (const char* name : kNames) {
			SCOPED_TRACE(testing::Message() << (handedOver ? "handed over: " : "dropped: ")
				<< name);
			Locked(window, [&] {
				static_cast<YTextControl*>(window->FindView("CommandInput"))->SetText("cat");
			});
			entry_ref ref((folder + "/" + name).c_str());
			desktop->SetModifiers(B_LEFT_CONTROL_KEY);
			BMessage refs(handedOver ? B_REFS_RECEIVED : B_SIMPLE_DATA);
			refs.AddRef("refs", &ref);
			if (handedOver) {
				app->PostMessage(&refs);
				ASSERT_TRUE(Settle());
			} else
				PostAndSettle(window, &refs);
			desktop->SetModifiers(0);
			const BString typed = CommandText(window);
			ASSERT_TRUE(typed.StartsWith("cat \"")) << typed.String();
			// Printed into a file of the home folder, the command's output is the file's content.
			Locked(window, [&] {
				static_cast<YTextControl*>(window->FindView("CommandInput"))
					->SetText((BString(typed) << " > '" << home.c_str() << "/out'").String());
			});
			window->PostMessage('doit');
			ASSERT_TRUE(WaitUntil([&] { return StatusText(window).StartsWith("Shell command"); }));
			EXPECT_EQ(StatusText(window), "Shell command executed, returned 0");
			std::ifstream out(home + "/out");
			std::string content((std::istreambuf_iterator<char>(out)),
				std::istreambuf_iterator<char>());
			EXPECT_EQ(content, name);
			EXPECT_FALSE(MarkerMade());
			Locked(window, [&] { window->DisplayStatus("", yelCol, false); });
		}
	}
}

}
