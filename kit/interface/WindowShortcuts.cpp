#include "WindowShortcuts.h"

#include <algorithm>
#include <cctype>

#include <InterfaceDefs.h>
#include <Message.h>

namespace {

const uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

uint32
KeyOf(uint32 key)
{
	return (uint32)std::tolower((int)key);
}

uint32
ModifiersOf(uint32 modifiers)
{
	return (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
}

}


WindowShortcuts::~WindowShortcuts()
{
	for (Shortcut& shortcut : fShortcuts)
		delete shortcut.message;
}


void
WindowShortcuts::Add(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	Remove(key, modifiers);
	fShortcuts.push_back(Shortcut{KeyOf(key), ModifiersOf(modifiers), message, target});
}


void
WindowShortcuts::Remove(uint32 key, uint32 modifiers)
{
	auto at = At(key, modifiers);
	if (at == fShortcuts.end())
		return;
	delete at->message;
	fShortcuts.erase(at);
}


bool
WindowShortcuts::Has(uint32 key, uint32 modifiers) const
{
	return At(key, modifiers) != fShortcuts.end();
}


const WindowShortcuts::Shortcut*
WindowShortcuts::Find(const char* bytes, uint32 modifiers) const
{
	if ((modifiers & B_COMMAND_KEY) == 0 || bytes[0] == '\0')
		return NULL;
	auto at = At((uint8)bytes[0], modifiers);
	return at != fShortcuts.end() ? &*at : NULL;
}


std::vector<WindowShortcuts::Shortcut>::const_iterator
WindowShortcuts::At(uint32 key, uint32 modifiers) const
{
	const uint32 lower = KeyOf(key);
	const uint32 held = ModifiersOf(modifiers);
	return std::find_if(fShortcuts.begin(), fShortcuts.end(), [&](const Shortcut& shortcut) {
		return shortcut.key == lower && shortcut.modifiers == held;
	});
}
