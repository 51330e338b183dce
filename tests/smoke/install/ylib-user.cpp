// A program of a third party, built against an installed ylib with pkg-config alone: it shows a
// window holding a YTextControl and prints what it sees, then quits.
#include <cstdio>

#include <Application.h>
#include <Window.h>
#include <YTextControl.h>

class YlibUser : public BApplication {
public:
	YlibUser()
		:
		BApplication("application/x-vnd.example.ylib-user")
	{
	}

	void ReadyToRun() override
	{
		BWindow* window = new BWindow(BRect(50, 50, 350, 120), "ylib user", B_TITLED_WINDOW,
			B_QUIT_ON_WINDOW_CLOSE);
		YTextControl* field = new YTextControl(BRect(10, 10, 290, 40), "field", "Command:",
			"ls -l", NULL, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE, true, false);
		window->AddChild(field);
		window->Show();
		if (window->Lock()) {
			printf("%s \"%s\"\n", window->IsHidden() ? "hidden" : "shown", field->Text());
			window->Unlock();
		}
		PostMessage(B_QUIT_REQUESTED);
	}
};

int main()
{
	YlibUser app;
	app.Run();
	return 0;
}
