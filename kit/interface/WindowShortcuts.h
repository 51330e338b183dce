// Owned by its window; used on the window's thread, or with the window locked.
#ifndef KIT_WINDOW_SHORTCUTS_H
#define KIT_WINDOW_SHORTCUTS_H

#include <vector>

#include <SupportDefs.h>

class BHandler;
class BMessage;

// A window's Command+key shortcuts. A shortcut is a key (a letter stands for both cases) and the
// modifiers held with it (Shift, Command, Control and Option; Command always, the others exactly
// as given); it sends a message, which the table keeps, to a handler (NULL: the window).
class WindowShortcuts {
public:
	struct Shortcut {
		uint32 key;
		uint32 modifiers;
		BMessage* message;
		BHandler* target;
	};

	WindowShortcuts() = default;
	~WindowShortcuts();
	WindowShortcuts(const WindowShortcuts&) = delete;
	WindowShortcuts& operator=(const WindowShortcuts&) = delete;

	// Replaces the shortcut of the same key and modifiers.
	void Add(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	void Remove(uint32 key, uint32 modifiers);
	bool Has(uint32 key, uint32 modifiers) const;
	// The shortcut a key press stands for, from its bytes and the modifiers held; NULL when it
	// stands for none.
	const Shortcut* Find(const char* bytes, uint32 modifiers) const;

private:
	std::vector<Shortcut>::const_iterator At(uint32 key, uint32 modifiers) const;

	std::vector<Shortcut> fShortcuts;
};

#endif
