// Stateless; runs on whichever thread loads a store.
#ifndef TAMBLET_SETTINGS_VALUES_H
#define TAMBLET_SETTINGS_VALUES_H

#include <Rect.h>
#include <SupportDefs.h>

class BMessage;

// The checks a freshly loaded settings record goes through before anything reads it, so that
// no file, however it was written, can keep the program from starting to a usable window. Each
// value found unusable is removed, so that its reader takes its missing value, and named in one
// line on standard error.
class SettingsValues {
public:
	// The longest string kept; a command or folder name is far shorter.
	static constexpr int32 kMaxStringLength = 32768;
	// The largest window edge and coordinate the window system can take.
	static constexpr float kMaxCoordinate = 32767;

	static void Check(BMessage* store);
	// A frame a window can be opened with: finite, not inverted, within the window system's range.
	static bool UsableFrame(BRect frame);

private:
	static void CheckFrame(BMessage* store);
	static void CheckStrings(BMessage* store);
	static void CheckHistoryLength(BMessage* store);
};

#endif
