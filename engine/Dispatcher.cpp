#include "Dispatcher.h"


BString
Dispatcher::Expanded(const BString& typed, const BString& homeDir)
{
	BString command(typed);
	return command.ReplaceAll("~", homeDir.String());
}


BString
Dispatcher::Remembered(const BString& typed, const BString& homeDir)
{
	if (typed.FindFirst("~") < 0)
		return typed;
	return Expanded(typed, homeDir).ReplaceAll(homeDir.String(), "~");
}
